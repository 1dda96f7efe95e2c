/*
 * Talks to the task service's AI endpoints and turns their streamed answers into text and steps. A
 * streamed request goes from AiService::stream through HttpClient::stream to an HttpStream.
 * sseTextChunks feeds its packets into an SseTextDecoder, which splits lines, decodes UTF-8 and
 * takes the `t` string out of each data event. Each piece then goes to the caller's handler.
 * decompose collects the pieces, and parseDecomposedSteps cleans the lines into subtasks. The
 * emoji request is one JSON answer applied line by line by applyEmojiLines.
 */
#include "core/services/ai_service.h"

#include "core/api_client.h"
#include "core/app_messages.h"
#include "core/services/services_logging.h"
#include "core/state/container.h"
#include "data/ordered_json.h"
#include "features/todos/todo_ai_parse.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace tandrel {

namespace {

// Once this many steps are collected, the remaining lines are ignored.
constexpr qsizetype maxSteps = 10;

// The patterns have ECMAScript semantics. PCRE2 differs in two ways that matter here: its \s is ASCII only
// without Unicode properties (ECMAScript's includes the ideographic space U+3000), and Unicode properties
// would widen \d beyond ASCII. So both are spelled out.
QString ecmaScriptPattern(QString pattern)
{
    static const QString space =
        uR"([\t\n\x{0B}\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF}])"_s;
    // This is a plain text substitution: every \s becomes the bracketed set and every \d becomes
    // [0-9] before PCRE2 compiles the pattern.
    return pattern.replace(uR"(\s)"_s, space).replace(uR"(\d)"_s, u"[0-9]"_s);
}

const QRegularExpression& invisiblePattern()
{
    // These are the zero-width space, the joiners, the word joiner and the byte-order mark; they
    // are deleted first so that they cannot hide a marker.
    static const QRegularExpression pattern(uR"([\x{200B}-\x{200D}\x{2060}\x{FEFF}])"_s);
    return pattern;
}

const QRegularExpression& stepMarkerPattern()
{
    // Strips a leading run of markers, repeated: heading hashes, bullets or quote signs, a one- or
    // two-digit number followed by '.', ')' or a CJK comma or colon, or the 第N步 form. For example,
    // "## 2) Plan" becomes "Plan". The (?!\d) keeps "1.5 kg" whole, because a digit follows the
    // dot.
    static const QRegularExpression pattern(ecmaScriptPattern(
        uR"(^(?:#{1,6}\s*|[-*•·>]+\s*|\(?\d{1,2}(?:[.)](?!\d)|[、:：])\s*|第\s*\d+\s*步[:：.、]?\s*)+)"_s));
    return pattern;
}

const QRegularExpression& hasWordPattern()
{
    static const QRegularExpression pattern(uR"([\p{L}\p{N}])"_s);
    return pattern;
}

const QRegularExpression& trailingStopsPattern()
{
    // \z anchors at the very end, so a whole run of ASCII or ideographic full stops goes.
    static const QRegularExpression pattern(uR"([。.]+\z)"_s);
    return pattern;
}

QString removeFirst(QString text, const QRegularExpression& pattern)
{
    const QRegularExpressionMatch match = pattern.match(text);
    // Only the first match is removed; stepMarkerPattern is anchored, so that is the leading
    // marker run.
    if (match.hasMatch())
        text.remove(match.capturedStart(), match.capturedLength());
    return text;
}

// The step a line holds, or an empty text when it holds none.
QString stepOf(QString line)
{
    line.remove(invisiblePattern());
    line = trimAiText(line);
    // Emphasis is removed anywhere before the markers are stripped, so "**1. Plan**" becomes "1.
    // Plan" and then "Plan".
    line.remove(u"**"_s).remove(u'`');
    line = trimAiText(removeFirst(line, stepMarkerPattern()));
    // A line ending in a colon introduces a list rather than being a step.
    if (line.endsWith(u'：') || line.endsWith(u':'))
        return {};
    line = trimAiText(removeFirst(line, trailingStopsPattern()));
    // A line with no letter or digit yields no step; "---" loses everything as a bullet run.
    if (!line.contains(hasWordPattern()))
        return {};
    return line;
}

// Strict UTF-8: malformed bytes, overlong forms, surrogates and a truncated last character are errors. A
// byte-order mark is kept as a character, so a line that starts with one is no "data:" line.
std::optional<QString> decodeUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Any JSON value; QJsonDocument alone reads only objects and arrays.
std::optional<QJsonValue> parseJson(const QString& text)
{
    QJsonParseError error;
    // Brackets let QJsonDocument parse a scalar. The size check rejects text such as "1,2", which
    // would parse as a two-element array.
    const QJsonDocument document = QJsonDocument::fromJson(u"[%1]"_s.arg(text).toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return std::nullopt;
    return document.array().first();
}

} // namespace

QString coachKindName(CoachKind kind)
{
    switch (kind) {
    case CoachKind::start:
        return u"start"_s;
    case CoachKind::reframe:
        return u"reframe"_s;
    }
    return {};
}

AiException::AiException(const QString& message) : std::runtime_error(message.toStdString())
{
}

void SseTextDecoder::push(QByteArrayView bytes)
{
    if (m_done)
        return;
    for (const char byte : bytes) {
        // The flag is read and cleared on every byte, so only the byte directly after a CR can be
        // swallowed, even across packets.
        const bool afterCr = std::exchange(m_afterCr, false);
        if (byte == '\n' && afterCr)
            continue; // the second half of a CR LF
        if (byte == '\n' || byte == '\r') {
            // Lines are stored as raw bytes, and decoding waits for next(), when a split character
            // is whole again.
            m_lines.push_back(std::exchange(m_partial, {}));
            m_afterCr = byte == '\r';
        } else {
            m_partial.append(byte);
        }
    }
}

void SseTextDecoder::finish()
{
    // An empty partial adds nothing, so a body ending in a terminator gets no extra line.
    if (!m_partial.isEmpty())
        m_lines.push_back(std::exchange(m_partial, {}));
}

std::optional<QString> SseTextDecoder::next()
{
    // After [DONE] the queued lines are discarded, and every later call returns nothing.
    while (!m_done && !m_lines.empty()) {
        const QByteArray bytes = std::move(m_lines.front());
        m_lines.pop_front();
        const std::optional<QString> line = decodeUtf8(bytes);
        if (!line)
            throw AiStreamError("the answer is not valid UTF-8");
        if (!line->startsWith(u"data:"))
            continue;
        // Five characters drop "data:", so "data: {"t":"Hi"}" yields the piece "Hi".
        const QString payload = trimAiText(QStringView(*line).sliced(5));
        if (payload == u"[DONE]") {
            m_done = true;
            m_lines.clear();
            break;
        }
        const std::optional<QJsonValue> event = parseJson(payload);
        if (!event)
            throw AiStreamError("an event of the answer is not JSON");
        // JSON that is not an object with a string `t`, such as {"t":1} or a bare number, is
        // skipped rather than failing.
        const QJsonValue piece = event->toObject().value("t"_L1);
        if (event->isObject() && piece.isString())
            return piece.toString();
    }
    return std::nullopt;
}

QCoro::AsyncGenerator<QString> sseTextChunks(HttpStream& body)
{
    SseTextDecoder decoder;
    // Each round reads one packet and drains the lines it completed. The done check stops reading
    // once [DONE] is seen and leaves the rest of the body unread.
    while (!decoder.done()) {
        const std::optional<QByteArray> packet = co_await body.next();
        if (packet)
            decoder.push(*packet);
        else
            decoder.finish();
        while (std::optional<QString> piece = decoder.next())
            co_yield *piece;
        // The body ended, so this round's finish flushed the last line, even if [DONE] never came.
        if (!packet)
            break;
    }
}

AiService::AiService(std::shared_ptr<HttpClient> client, ErrorHandler onError, std::chrono::milliseconds streamTimeout)
    : m_client(std::move(client)), m_onError(std::move(onError)), m_streamTimeout(streamTimeout)
{
}

QCoro::Task<QList<Subtask>> AiService::decompose(Todo todo, AiChunkHandler onChunk)
{
    // The shared pointer keeps the service alive across the suspensions.
    const std::shared_ptr<AiService> self = shared_from_this();
    const QByteArray body = OrderedJson::object()
                                .insert(u"name"_s, todo.name().value_or(QString()))
                                .insert(u"content"_s, todo.content().value_or(QString()))
                                // A task without a level is shown and edited as level 1.
                                .insert(u"level"_s, todo.level().value_or(1))
                                .serialize();
    QString text;
    // Named rather than a temporary: GCC 12 may destroy a temporary std::function inside co_await twice.
    AiChunkHandler collect = [&text, &onChunk](const QString& piece) {
        text += piece;
        if (onChunk)
            onChunk(piece);
    };
    co_await stream(u"/api/v2/ai/decompose"_s, body, std::move(collect));
    // stream never throws, so after a failure the steps come from whatever text arrived before it.
    co_return parseDecomposedSteps(text);
}

QCoro::Task<> AiService::coach(CoachKind kind, QString task, AiChunkHandler onChunk)
{
    const std::shared_ptr<AiService> self = shared_from_this();
    const QByteArray body =
        OrderedJson::object().insert(u"kind"_s, coachKindName(kind)).insert(u"task"_s, task).serialize();
    co_await stream(u"/api/v2/ai/coach"_s, body, std::move(onChunk));
}

QCoro::Task<QList<Todo>> AiService::applyTodoEmojiAndLevel(QList<Todo> todos)
{
    if (todos.isEmpty())
        co_return todos;
    const std::shared_ptr<AiService> self = shared_from_this();
    const std::shared_ptr<HttpClient> client = m_client;
    OrderedJson names = OrderedJson::array();
    for (const Todo& todo : std::as_const(todos))
        names.append(todo.name().value_or(QString()));
    try {
        const QByteArray body = OrderedJson::object().insert(u"names"_s, names).serialize();
        const HttpResponse response = co_await client->send("POST", u"/api/v2/ai/emoji"_s, body, RequestOptions {});
        const QJsonValue answer = response.data();
        if (!answer.isObject())
            throw AiStreamError("the answer is not a JSON object");
        const QJsonValue text = answer.toObject().value("text"_L1);
        // toString reads a null or missing text as empty; any other non-string type is an error.
        if (!text.isString() && !text.isNull() && !text.isUndefined())
            throw AiStreamError("text is not a string");
        co_return applyEmojiLines(todos, text.toString());
    } catch (const std::exception& error) {
        qCDebug(lcAi).noquote() << u"保存emoji失败 "_s + QString::fromUtf8(error.what());
    }
    co_return todos;
}

QCoro::Task<> AiService::stream(QString path, QByteArray body, AiChunkHandler onChunk)
{
    const std::shared_ptr<AiService> self = shared_from_this();
    const std::shared_ptr<HttpClient> client = m_client;
    std::unique_ptr<HttpStream> answer;
    std::exception_ptr failure;
    try {
        RequestOptions options;
        // anyStatus makes a non-200 answer arrive as a stream, so its body can supply the message
        // instead of an HttpError.
        options.anyStatus = true;
        options.receiveTimeout = m_streamTimeout;
        answer = co_await client->stream("POST", path, body, options);
        if (answer->statusCode() != 200) {
            const QString message = co_await _errorMessage(answer->statusCode(), answer.get());
            throw AiException(message);
        }
        QCoro::AsyncGenerator<QString> pieces = sseTextChunks(*answer);
        for (auto piece = co_await pieces.begin(); piece != pieces.end(); co_await ++piece) {
            if (onChunk)
                onChunk(*piece);
        }
        // Stops the request once the pieces ended, since bytes may still follow [DONE].
        answer->cancel();
    } catch (...) {
        // The failure is only stored here; cancelling and reporting happen once, after the try.
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (answer)
        answer->cancel();
    // Rethrowing recovers the type: a std::exception reaches the handler as it is, and anything
    // else becomes a generic runtime_error.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        qCDebug(lcAi).noquote() << u"AI stream %1 failed: "_s.arg(path) + QString::fromUtf8(error.what());
        m_onError(error);
    } catch (...) {
        const std::runtime_error unknown("unknown failure");
        m_onError(unknown);
    }
}

QCoro::Task<QString> AiService::_errorMessage(int status, HttpStream* body)
{
    // For example, a 502 answer with body {"error":{"message":"busy"}} gives "busy". With an HTML
    // body, a failed read or a non-string message, it gives this fallback with 502.
    const QString fallback = u"AI 请求失败: %1"_s.arg(status);
    if (body == nullptr)
        co_return fallback;
    QByteArray bytes;
    try {
        bytes = co_await body->readAll();
    } catch (const std::exception&) {
        co_return fallback;
    }
    const std::optional<QString> text = decodeUtf8(bytes);
    const std::optional<QJsonValue> json = text ? parseJson(*text) : std::nullopt;
    if (!json || !json->isObject())
        co_return fallback;
    const QJsonValue error = json->toObject().value("error"_L1);
    const QJsonValue message = error.toObject().value("message"_L1);
    if (!error.isObject() || !message.isString())
        co_return fallback;
    co_return message.toString();
}

QList<Subtask> parseDecomposedSteps(const QString& text)
{
    QList<Subtask> steps;
    for (const QString& line : text.split(u'\n')) {
        const QString step = stepOf(line);
        if (step.isEmpty())
            continue;
        steps.append(Subtask({.content = step}));
        // Checking after the append stops at exactly maxSteps steps.
        if (steps.size() == maxSteps)
            break;
    }
    return steps;
}

QList<Todo> applyEmojiLines(const QList<Todo>& todos, const QString& text)
{
    const QList<TodoAiLine> lines = parseTodoAiLines(text);
    QList<Todo> applied = todos;
    // Lines and tasks are paired by index up to the shorter list; extra lines are ignored and
    // extra tasks stay as they were.
    for (qsizetype i = 0; i < std::min(lines.size(), applied.size()); ++i) {
        const TodoAiLine& line = lines.at(i);
        TodoChanges changes;
        if (!line.emoji.isEmpty()) {
            const std::optional<QString>& name = applied.at(i).name();
            // A task without a name gets the emoji alone as its name; otherwise the name becomes
            // the emoji, a space and the old name.
            changes.name = name ? line.emoji + u' ' + *name : line.emoji;
        }
        if (line.level)
            changes.level = *line.level;
        applied[i] = applied.at(i).copyWith(changes);
    }
    return applied;
}

} // namespace tandrel

namespace tandrel {

const state::Provider<std::shared_ptr<AiService>> aiServiceProvider{
    "aiServiceProvider", [](state::Ref& ref) {
        // QPointer turns a handler call after the container is gone into a no-op.
        const QPointer<state::Container> container(&ref.container());
        return std::make_shared<AiService>(ref.watch(apiClientProvider), [container](const std::exception& failure) {
            if (!container)
                return;
            // Only an AiException's own message reaches the user; every other failure shows a
            // fixed generic text.
            const auto* refused = dynamic_cast<const AiException*>(&failure);
            container->notifier(appMessageProvider)
                ->show(u"出错了"_s, refused ? refused->message() : u"网络或服务器异常，请稍后重试"_s);
        });
    }};

} // namespace tandrel
