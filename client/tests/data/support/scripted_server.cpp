/*
 * Implements the in-process loopback HTTP server and the silent one. Bytes from each connection
 * collect in a per-socket buffer. takeRequest cuts whole requests off the front; each is recorded
 * and answered with the next queued reply, or a 599 JSON reply once the queue is empty. answer
 * writes the status line and headers after headerDelay, then writePieces sends one body piece per
 * timer tick, ending with a chunk terminator, a dropped connection or nothing. The timers use the
 * socket as context and hold it by QPointer, so a socket gone mid-reply stops the writes.
 */
#include "scripted_server.h"

#include <QTcpSocket>
#include <QTimer>

namespace tandrel::testing {

namespace {

QByteArray reasonOf(int status)
{
    // Unlisted codes, such as the 599 fallback, get the generic reason "Status".
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 404:
        return "Not Found";
    case 409:
        return "Conflict";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    default:
        return "Status";
    }
}

// A whole request at the front of `buffer`, taken out of it; false while bytes are missing.
bool takeRequest(QByteArray& buffer, RecordedRequest& request)
{
    // The header block ends at the first blank line; until it has fully arrived, nothing is
    // consumed.
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    // Split on '\n' alone; the trims below strip the trailing '\r' from each line.
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.constFirst().trimmed().split(' ');
    if (requestLine.size() < 2)
        qFatal("scripted server: bad request line");

    RecordedRequest parsed;
    parsed.method = requestLine.at(0);
    // Parsed as a URL, so the path comes back decoded and the query split into pairs.
    const QUrl target(QString::fromLatin1(requestLine.at(1)));
    parsed.path = target.path();
    parsed.query = QUrlQuery(target.query());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        // colon > 0 skips lines with no colon and lines starting with one.
        if (colon > 0)
            parsed.headers.insert(lines.at(i).left(colon).trimmed().toLower(), lines.at(i).mid(colon + 1).trimmed());
    }
    // Without a content-length header, the body is taken as empty.
    const qsizetype length = parsed.headers.value("content-length", "0").toLongLong();
    // The 4 is the "\r\n\r\n" itself: a 100-byte header block with content-length 5 needs 109
    // bytes.
    const qsizetype total = headerEnd + 4 + length;
    // A partial body leaves the buffer untouched, so the next readyRead parses the same request
    // again from its start.
    if (buffer.size() < total)
        return false;
    parsed.body = buffer.mid(headerEnd + 4, length);
    // Only this request's bytes are removed; a pipelined request behind it stays for the next loop
    // turn.
    buffer.remove(0, total);
    request = std::move(parsed);
    return true;
}

} // namespace

ScriptedReply ScriptedReply::json(int status, const QByteArray& body)
{
    return ScriptedReply{.status = status, .contentType = "application/json", .pieces = {body}};
}

ScriptedReply ScriptedReply::text(int status, const QByteArray& body)
{
    return ScriptedReply{.status = status, .contentType = "text/plain; charset=utf-8", .pieces = {body}};
}

ScriptedReply ScriptedReply::empty(int status)
{
    // No content type and no pieces: the head carries Content-Length 0 and no Content-Type.
    return ScriptedReply{.status = status, .contentType = {}};
}

ScriptedReply ScriptedReply::silent()
{
    return ScriptedReply{.kind = Kind::Silent};
}

ScriptedReply ScriptedReply::hangup()
{
    return ScriptedReply{.kind = Kind::Hangup};
}

ScriptedServer::ScriptedServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedServer::accept);
    // Port 0 lets the system choose a free port, which port() then reports.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("scripted server: cannot listen on loopback");
}

ScriptedServer::~ScriptedServer()
{
    m_server.close();
}

QUrl ScriptedServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void ScriptedServer::enqueue(ScriptedReply reply)
{
    m_replies.push_back(std::move(reply));
}

void ScriptedServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Parented to the server, a socket that never disconnects is still destroyed with it.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The buffer goes with the connection, so no leftover bytes outlive it.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void ScriptedServer::readFrom(QTcpSocket* socket)
{
    // operator[] creates an empty buffer on a socket's first read.
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    RecordedRequest request;
    // One read can carry several requests. Each is recorded before its reply is chosen, so
    // requests() also lists those answered with 599.
    while (takeRequest(buffer, request)) {
        m_requests.append(request);
        ScriptedReply reply = ScriptedReply::json(599, "{}");
        if (!m_replies.empty()) {
            reply = std::move(m_replies.front());
            m_replies.pop_front();
        }
        answer(socket, reply);
    }
}

void ScriptedServer::answer(QTcpSocket* socket, const ScriptedReply& reply)
{
    // The request stays recorded but nothing is written; the client waits until its own time-out.
    if (reply.kind == ScriptedReply::Kind::Silent)
        return;
    if (reply.kind == ScriptedReply::Kind::Hangup) {
        // abort drops the connection at once without flushing, so the client sees no response at
        // all.
        socket->abort();
        return;
    }
    // The reply is copied into the lambda because readFrom's local dies before the timer fires.
    // The socket as context drops the timer if the socket is destroyed first.
    QTimer::singleShot(reply.headerDelay, socket, [this, socket = QPointer<QTcpSocket>(socket), reply] {
        if (!socket)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonOf(reply.status) + "\r\n";
        if (!reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        if (reply.chunked) {
            head += "Transfer-Encoding: chunked\r\n";
        } else {
            // Pieces "ab" and "cde" give Content-Length 5, or 6 with hangupAfterPieces.
            qsizetype length = 0;
            for (const QByteArray& piece : reply.pieces)
                length += piece.size();
            // A connection dropped mid-body: promise one byte more than ever comes.
            if (reply.hangupAfterPieces)
                length += 1;
            head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        }
        socket->write(head + "\r\n");
        // The first piece follows the head immediately; pieceDelay only separates later pieces.
        writePieces(socket, reply, 0);
    });
}

void ScriptedServer::writePieces(QPointer<QTcpSocket> socket, ScriptedReply reply, qsizetype next)
{
    if (!socket)
        return;
    // After the last piece, a hangup disconnects with the promised byte still missing. Chunked
    // replies get the zero-length final chunk, and plain replies need nothing more.
    if (next == reply.pieces.size()) {
        if (reply.hangupAfterPieces)
            socket->disconnectFromHost();
        else if (reply.chunked)
            socket->write("0\r\n\r\n");
        socket->flush();
        return;
    }
    const QByteArray& piece = reply.pieces.at(next);
    if (reply.chunked)
        socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
    else
        socket->write(piece);
    socket->flush();
    // Each tick carries its own copy of the reply and the next index, so later queue changes do
    // not affect a reply in progress.
    QTimer::singleShot(reply.pieceDelay, socket, [this, socket, reply, next] { writePieces(socket, reply, next + 1); });
}

SilentServer::SilentServer()
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Sockets are kept but never read or written, so whatever connects just waits.
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            socket->setParent(this);
    });
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qFatal("silent server: cannot listen on loopback");
}

} // namespace tandrel::testing
