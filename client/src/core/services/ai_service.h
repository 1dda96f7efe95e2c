#pragma once

#include "core/http_client.h"
#include "core/state/value_provider.h"
#include "data/models/subtask.h"
#include "data/models/todo.h"

#include <QByteArray>
#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace tandrel {

// The kind of coaching asked for: the user cannot get started, or the task feels too hard.
enum class CoachKind { start, reframe };

// The name a coaching kind is sent by: "start" or "reframe".
QString coachKindName(CoachKind kind);

// An AI request that reached the service without succeeding; `message` is shown to the user.
class AiException : public std::runtime_error {
public:
    explicit AiException(const QString& message);
    QString message() const { return QString::fromUtf8(what()); }
};

// A streamed answer that is not what the service promises: malformed UTF-8, or an event that is not JSON.
class AiStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Receives each piece of a streamed answer as it arrives.
using AiChunkHandler = std::function<void(const QString& piece)>;

// The client of the task service's AI endpoints. It never lets a failure reach its caller: a failed stream
// is reported once through `onError` and the caller gets what had arrived; a failed emoji request is
// logged and the tasks come back unchanged.
class AiService : public std::enable_shared_from_this<AiService> {
public:
    using ErrorHandler = std::function<void(const std::exception& failure)>;

    // Models take their time between pieces: a stream waits 60 s for its next bytes before it gives up.
    static constexpr std::chrono::milliseconds streamReceiveTimeout {60'000};

    AiService(std::shared_ptr<HttpClient> client, ErrorHandler onError,
              std::chrono::milliseconds streamTimeout = streamReceiveTimeout);

    // Streams a step list for the task; `onChunk` sees the text grow. Returns the steps of all the text that
    // arrived, usually none after a failure.
    QCoro::Task<QList<Subtask>> decompose(Todo todo, AiChunkHandler onChunk = {});
    // Streams a short coaching text about `task` (which may be empty).
    QCoro::Task<> coach(CoachKind kind, QString task, AiChunkHandler onChunk);
    // The tasks with the emoji and level the service picked for each name.
    QCoro::Task<QList<Todo>> applyTodoEmojiAndLevel(QList<Todo> todos);

    // Posts `body` to `path` and hands every piece of the streamed answer to `onChunk`, one at a time. A
    // status other than 200, a transport failure, a silence of 60 s, a malformed stream or a failure inside
    // `onChunk` ends it and goes to `onError`, once. Never throws.
    QCoro::Task<> stream(QString path, QByteArray body, AiChunkHandler onChunk);

    // The message of a failed request: the service's own `error.message`, or "AI 请求失败: <status>".
    static QCoro::Task<QString> _errorMessage(int status, HttpStream* body);

private:
    std::shared_ptr<HttpClient> m_client;
    ErrorHandler m_onError;
    std::chrono::milliseconds m_streamTimeout;
};

// Turns the bytes of a streamed answer into its text pieces. It is fed packet by packet: a line (ended by
// LF, CR LF or CR, even when the CR and LF arrive apart) is examined once complete, and a character split
// between packets is put together. A line "data:" followed by a JSON object with a string member `t`
// carries a piece; "data: [DONE]" ends the answer; every other line carries nothing.
class SseTextDecoder {
public:
    void push(QByteArrayView bytes);
    // The body ended: a last line without terminator is complete now.
    void finish();
    // The next piece of the complete lines, or nothing when they are used up or the answer is done.
    // Throws AiStreamError for malformed UTF-8 or an event that is not JSON.
    std::optional<QString> next();
    // "[DONE]" was reached; nothing after it is read.
    bool done() const { return m_done; }

private:
    QByteArray m_partial;
    bool m_afterCr = false;
    std::deque<QByteArray> m_lines;
    bool m_done = false;
};

// The text pieces of a streamed answer, read from the body as they are asked for. Stops reading at
// "[DONE]". Throws AiStreamError, or HttpError when the connection fails or stays silent too long.
QCoro::AsyncGenerator<QString> sseTextChunks(HttpStream& body);

// The steps of a decompose answer: list markers, heading marks, emphasis, invisible characters and trailing
// full stops cleaned away, lines that are no step dropped; at most 10.
QList<Subtask> parseDecomposedSteps(const QString& text);

// The tasks with the emoji answer applied: the i-th non-empty line puts its emoji in front of the i-th
// task's name and replaces its level. Same length and order as the input.
QList<Todo> applyEmojiLines(const QList<Todo>& todos, const QString& text);

// Built on the task-service client; a failed stream publishes "出错了" as the app-wide message.
extern const state::Provider<std::shared_ptr<AiService>> aiServiceProvider;

} // namespace tandrel
