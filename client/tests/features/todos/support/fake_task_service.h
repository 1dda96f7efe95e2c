#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <deque>

class QTcpSocket;

namespace tandrel::testing {

// A request as the fake service received it.
struct FakeRequest {
    QByteArray method;
    QString path; // without the query
    QUrlQuery query;
    QByteArray body;

    QString route() const { return QString::fromLatin1(method) + u' ' + path; }
    QJsonValue json() const;
};

// An answer of the fake service. A hang-up closes the connection without a word (a transport failure).
struct FakeReply {
    int status = 200;
    QByteArray body {};
    bool hangup = false;

    static FakeReply json(int status, const QJsonValue& body);
    static FakeReply raw(int status, const QByteArray& body);
    static FakeReply empty(int status);
    static FakeReply dropped();
};

// A stand-in for the task service on a free loopback port, on the test's event loop. Answers are
// scripted per route ("PATCH /api/v2/tasks/5", the query ignored): queued answers are used in order, and
// once the queue is empty the answer used last is given again. A held route keeps its requests waiting until it is released, which lets
// a test decide exactly how operations interleave. Unscripted routes answer 501.
class FakeTaskService : public QObject {
    Q_OBJECT

public:
    FakeTaskService();
    ~FakeTaskService() override;

    QUrl url() const;

    void on(const QString& route, FakeReply reply);
    void hold(const QString& route);
    // Answers the waiting requests of the route (the oldest `count`, or all) and stops holding it once
    // none wait.
    void release(const QString& route, int count = -1);

    const QList<FakeRequest>& requests() const { return m_requests; }
    QList<FakeRequest> requestsTo(const QString& route) const;
    int countOf(const QString& route) const { return int(requestsTo(route).size()); }
    int waiting(const QString& route) const;
    // Routes in arrival order, e.g. {"PATCH /api/v2/tasks/5", "POST /api/v2/tasks/5/complete"}.
    QStringList routes() const;
    void clearRequests() { m_requests.clear(); }

private:
    struct Waiting {
        QPointer<QTcpSocket> socket;
        QString route;
    };

    void accept();
    void readFrom(QTcpSocket* socket);
    // False when the reply hung up, which ends the socket.
    bool answer(QTcpSocket* socket, const QString& route);
    FakeReply replyFor(const QString& route);

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, std::deque<FakeReply>> m_replies;
    QHash<QString, FakeReply> m_lastReplies;
    QHash<QString, bool> m_held;
    QList<Waiting> m_waiting;
    QList<FakeRequest> m_requests;
};

} // namespace tandrel::testing
