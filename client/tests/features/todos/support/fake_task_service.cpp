/*
 * Serves scripted HTTP/1.1 answers on a loopback port so tests can drive the real client against
 * it. accept() tracks each incoming socket. readFrom() buffers its bytes, cuts out every complete
 * request by the blank line and Content-Length, and records it in m_requests. Each request is then
 * answered at once, or parked in m_waiting when its route is held. replyFor() picks the scripted
 * answer, answer() writes it or aborts the socket for a hang-up, and release() later answers
 * parked requests in arrival order.
 */
#include "fake_task_service.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QTcpSocket>

namespace tandrel::testing {

QJsonValue FakeRequest::json() const
{
    // A bare number or string is valid JSON too; wrap it so QJsonDocument can read it.
    const QJsonDocument document = QJsonDocument::fromJson("[" + body + "]");
    // An empty body becomes "[]", an empty array, so it gives a null value just as an unparsable
    // body does.
    return document.isArray() && !document.array().isEmpty() ? document.array().first() : QJsonValue();
}

FakeReply FakeReply::json(int status, const QJsonValue& body)
{
    QJsonDocument document;
    // Anything but an array goes through toObject(), so a string, number or null body is sent as
    // {}.
    if (body.isArray())
        document.setArray(body.toArray());
    else
        document.setObject(body.toObject());
    return FakeReply{status, document.toJson(QJsonDocument::Compact)};
}

FakeReply FakeReply::raw(int status, const QByteArray& body)
{
    return FakeReply{status, body};
}

FakeReply FakeReply::empty(int status)
{
    return FakeReply{status, {}};
}

FakeReply FakeReply::dropped()
{
    return FakeReply{0, {}, true};
}

FakeTaskService::FakeTaskService()
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeTaskService::accept);
    // Port 0 lets the system pick a free port; url() reads back the one chosen.
    m_server.listen(QHostAddress::LocalHost, 0);
}

FakeTaskService::~FakeTaskService()
{
    // Cuts the tracked sockets loose from this object first, so sockets torn down later in
    // destruction cannot run the lambdas from accept(), which use m_buffers.
    for (auto it = m_buffers.keyBegin(); it != m_buffers.keyEnd(); ++it)
        (*it)->disconnect(this);
}

QUrl FakeTaskService::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()));
}

void FakeTaskService::on(const QString& route, FakeReply reply)
{
    // Scripting after the queue has drained still works: the next request takes the new answer,
    // which then becomes the repeated one.
    m_replies[route].push_back(std::move(reply));
}

void FakeTaskService::hold(const QString& route)
{
    m_held[route] = true;
}

void FakeTaskService::release(const QString& route, int count)
{
    // Walks the waiting list oldest first and keeps the unanswered entries in order. With two
    // waiting, release(route, 1) answers the first and the route stays held, so a new request also
    // waits.
    QList<Waiting> still;
    int answered = 0;
    for (const Waiting& entry : std::as_const(m_waiting)) {
        if (entry.route == route && (count < 0 || answered < count)) {
            ++answered;
            // An entry whose socket has closed meanwhile still uses up one of `count` but gets
            // nothing written.
            if (entry.socket)
                answer(entry.socket, route);
        } else {
            still.append(entry);
        }
    }
    m_waiting = still;
    if (waiting(route) == 0)
        m_held.remove(route);
}

QList<FakeRequest> FakeTaskService::requestsTo(const QString& route) const
{
    QList<FakeRequest> matching;
    for (const FakeRequest& request : m_requests) {
        if (request.route() == route)
            matching.append(request);
    }
    return matching;
}

int FakeTaskService::waiting(const QString& route) const
{
    return int(std::count_if(m_waiting.cbegin(), m_waiting.cend(),
        [&](const Waiting& entry) { return entry.route == route && entry.socket; }));
}

QStringList FakeTaskService::routes() const
{
    QStringList out;
    for (const FakeRequest& request : m_requests)
        out.append(request.route());
    return out;
}

void FakeTaskService::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeTaskService::readFrom(QTcpSocket* socket)
{
    // Bytes left from earlier reads come first, so a request split across reads is parsed whole.
    QByteArray buffer = m_buffers.value(socket) + socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            break;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        qsizetype length = 0;
        // Skips the request line; header names match case-insensitively, a missing Content-Length
        // means no body, and a repeated one keeps the last value.
        for (const QByteArray& line : lines.mid(1)) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                length = line.mid(colon + 1).trimmed().toLongLong();
        }
        // Headers are complete but the body is not yet: everything stays buffered for the next
        // readyRead.
        if (buffer.size() < headerEnd + 4 + length)
            break;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        // For "PATCH /api/v2/tasks/5?x=1 HTTP/1.1" the path is "/api/v2/tasks/5", so the route
        // ignores the query while the request still keeps it.
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        FakeRequest request{requestLine.value(0), target.path(), QUrlQuery(target.query()),
            buffer.mid(headerEnd + 4, length)};
        buffer.remove(0, headerEnd + 4 + length);
        const QString route = request.route();
        m_requests.append(std::move(request));
        if (m_held.value(route)) {
            m_waiting.append({socket, route});
        } else if (!answer(socket, route)) {
            return; // hung up: the socket is gone with its buffer
        }
    }
    // Keeps whatever follows the last complete request for the next read.
    m_buffers.insert(socket, buffer);
}

FakeReply FakeTaskService::replyFor(const QString& route)
{
    std::deque<FakeReply>& queue = m_replies[route];
    if (!queue.empty()) {
        // Each queued answer moves to m_lastReplies as it is used, so after on(r, a) and on(r, b)
        // the route answers a, b, b, b.
        m_lastReplies.insert(route, queue.front());
        queue.pop_front();
    }
    const auto last = m_lastReplies.constFind(route);
    if (last == m_lastReplies.cend())
        return FakeReply::raw(501, "no answer scripted for " + route.toUtf8());
    return *last;
}

bool FakeTaskService::answer(QTcpSocket* socket, const QString& route)
{
    const FakeReply reply = replyFor(route);
    if (reply.hangup) {
        m_buffers.remove(socket);
        // Disconnecting before abort() keeps the disconnected handler from accept() from also
        // running for this socket; returning false tells readFrom() the socket is gone.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        return false;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\n";
    out += "Content-Type: application/json\r\n";
    out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    // Keep-alive lets the client send further requests on this socket, which the loop in
    // readFrom() handles.
    out += "Connection: keep-alive\r\n\r\n";
    out += reply.body;
    socket->write(out);
    return true;
}

} // namespace tandrel::testing
