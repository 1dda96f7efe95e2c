#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <deque>

class QTcpSocket;

namespace tandrel::testing {

// One request as it reached the server.
struct RecordedRequest {
    QByteArray method;
    QString path; // decoded, without the query
    QUrlQuery query;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body; // exact bytes

    bool hasHeader(const QByteArray& name) const { return headers.contains(name.toLower()); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// How the server answers one request.
struct ScriptedReply {
    enum class Kind {
        Answer, // status, headers and body
        Silent, // read the request and never answer
        Hangup, // close the connection without answering
    };

    Kind kind = Kind::Answer;
    int status = 200;
    QByteArray contentType = "application/json";
    // The body as written: one piece per write, `pieceDelay` apart; joined they make the body.
    QList<QByteArray> pieces {};
    std::chrono::milliseconds headerDelay {0}; // before the status line
    std::chrono::milliseconds pieceDelay {0};
    bool chunked = false; // Transfer-Encoding: chunked instead of Content-Length
    bool hangupAfterPieces = false; // drop the connection after the last piece instead of ending cleanly

    static ScriptedReply json(int status, const QByteArray& body);
    static ScriptedReply text(int status, const QByteArray& body);
    static ScriptedReply empty(int status);
    static ScriptedReply silent();
    static ScriptedReply hangup();
};

// An HTTP/1.1 server on a free loopback port, inside the test process and on its event loop. It records
// every request and answers them with the queued replies in order; with the queue empty it answers 599.
class ScriptedServer : public QObject {
    Q_OBJECT

public:
    ScriptedServer();
    ~ScriptedServer() override;

    QUrl url() const;
    quint16 port() const { return m_server.serverPort(); }

    void enqueue(ScriptedReply reply);
    const QList<RecordedRequest>& requests() const { return m_requests; }
    const RecordedRequest& lastRequest() const { return m_requests.constLast(); }
    void clear() { m_requests.clear(); }

private:
    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const ScriptedReply& reply);
    void writePieces(QPointer<QTcpSocket> socket, ScriptedReply reply, qsizetype next);

    QTcpServer m_server;
    QList<RecordedRequest> m_requests;
    std::deque<ScriptedReply> m_replies;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

// A TCP server that takes connections and never says a word: as a SOCKS proxy it keeps every connection
// from being made.
class SilentServer : public QObject {
    Q_OBJECT

public:
    SilentServer();
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
};

} // namespace tandrel::testing
