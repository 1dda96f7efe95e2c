/*
 * Connects the coach's three requests to an OpenAI-compatible chat-completions server. decompose
 * and coach build a system prompt and a user message, and UpstreamStream then sends a streaming
 * POST on its own thread, splits the server-sent events into lines and queues each content delta
 * for next(), finishing with End or Failure. emoji makes one blocking POST and checks each
 * returned line, filling any bad or missing line from the built-in coach. parseUpstreamUrl turns
 * the configured URL into the scheme-host-port and base path that every request is built from.
 */
#include "openai_provider.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "ai_log.h"
#include "builtin_coach.h"
#include "sse.h"
#include "utf8_text.h"

namespace tandrel::ai {
namespace {

using nlohmann::json;

// Appended to the base path for each chat call; parseUpstreamUrl strips it from a configured URL
// so it is never doubled.
constexpr std::string_view kChatPath = "/chat/completions";
constexpr std::size_t kMaxProfileCharacters = 300;

// Only the start and reframe coach prompts get these rules; the decompose and emoji prompts set
// their own output formats.
constexpr std::string_view kFormatRules =
    "格式：只用以“# ”开头的标题、以“- ”开头的列表项、“1. ”式编号和**加粗**，全文最多一个“#标签”（# "
    "后直接跟中文，不加空格）；不要代码块、表格、链接或图片，不要提到 Markdown。";

constexpr std::string_view kDecomposePrompt =
    "你是一位温和、务实的行动教练，帮助容易拖延的人开始行动。请把用户的任务拆成小而具体的步骤。\n"
    "要求：\n"
    "- 只输出一个编号列表，每行一步，格式为“1. 📝 步骤内容”；\n"
    "- 每一步以一个贴切的 emoji 开头，写明要处理的具体对象，是马上能做的动作；\n"
    "- 第一步必须在两分钟内就能完成；\n"
    "- 如果用户说卡在某一步，就只拆那一步，拆得更小、更具体；\n"
    "- 不要标题、开场白、总结或空行，不要加粗，步骤不以冒号结尾。";

constexpr std::string_view kStartPrompt =
    "你是一位温和、务实的行动教练。用户不知道一件事该从哪里开始。请用简体中文写一段 80 到 250 字的短文："
    "引用任务名称，帮他把任务变具体（做完是什么样子），并点明第一个两分钟内就能做的小动作。";

constexpr std::string_view kReframePrompt =
    "你是一位温和、务实的行动教练。用户觉得一件事太难，感到焦虑。请用简体中文写一段 80 到 250 字的短文："
    "引用任务名称，从更友善的角度重新看待它，减轻压力，不说教；最后一行必须是一个两分钟承诺，"
    "写出现在就做的一个具体小动作。";

constexpr std::string_view kEmojiPrompt =
    "为每个待办事项选一个最贴切的 emoji，并按事项看起来的工作量给出难度 0 到 5（0 最轻松，5 最繁重）。"
    "严格按输入顺序，每个事项输出一行，格式为“emoji,难度”，例如“📝,3”。"
    "行数必须与事项数相同，不要输出事项名称、编号或任何其他文字。";

// An empty profile adds nothing; otherwise it is sent truncated to 300 characters on its own line.
std::string profileNote(const std::string& profile) {
  if (profile.empty()) {
    return {};
  }
  return "\n关于我：" + truncated(profile, kMaxProfileCharacters);
}

// One system message and one user message at a fixed temperature; `stream` chooses between
// server-sent events and a single JSON answer.
json chatBody(const std::string& model, std::string_view systemPrompt, const std::string& userMessage, bool stream) {
  return {{"model", model},
          {"stream", stream},
          {"temperature", 0.6},
          {"messages",
           json::array({{{"role", "system"}, {"content", systemPrompt}}, {{"role", "user"}, {"content", userMessage}}})}};
}

std::unique_ptr<httplib::Client> clientFor(const UpstreamConfig& config, std::chrono::milliseconds connectTimeout) {
  // A fresh client is built for each call. Its read timeout is the idle timeout, so a stream may
  // wait that long for each new chunk, and a bearer token is sent only when a key is set.
  auto client = std::make_unique<httplib::Client>(config.endpoint.schemeHostPort);
  client->set_connection_timeout(connectTimeout);
  client->set_read_timeout(config.idleTimeout);
  client->set_write_timeout(config.connectTimeout);
  if (!config.key.empty()) {
    client->set_bearer_token_auth(config.key);
  }
  return client;
}

// The text of a streamed delta, or of a whole message: choices[0].delta.content / choices[0].message.content.
std::optional<std::string> choiceContent(const json& value, const char* member) {
  // Each level is type-checked before it is read, so an unexpected answer gives nullopt instead of
  // an exception; only the first choice is used.
  if (!value.is_object() || !value.contains("choices") || !value["choices"].is_array() || value["choices"].empty()) {
    return std::nullopt;
  }
  const auto& choice = value["choices"][0];
  if (!choice.is_object() || !choice.contains(member) || !choice[member].is_object()) {
    return std::nullopt;
  }
  const auto& part = choice[member];
  if (!part.contains("content") || !part["content"].is_string()) {
    return std::nullopt;
  }
  return part["content"].get<std::string>();
}

// Reads one chat-completions stream on its own thread; next() hands its deltas over one at a time.
class UpstreamStream final : public TextStream {
 public:
  // The worker starts here, so the upstream request is under way before the first next().
  UpstreamStream(const UpstreamConfig& config, std::string body)
      : m_client(clientFor(config, config.connectTimeout)),
        m_worker([this, path = config.endpoint.basePath + std::string(kChatPath), body = std::move(body)] {
          run(path, body);
        }) {}

  ~UpstreamStream() override {
    // Setting m_cancelled makes every callback stop the transfer. The lock is released around
    // stop() and during the 20 ms waits so that the worker can take m_mutex to check cancellation
    // and to set m_finished; join() then only waits for a thread that has already finished its
    // work.
    std::unique_lock lock(m_mutex);
    m_cancelled = true;
    // stop() only reaches a request that is already in flight, so repeat it until the worker has noticed.
    while (!m_finished) {
      lock.unlock();
      m_client->stop();
      lock.lock();
      m_changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_finished; });
    }
    lock.unlock();
    m_worker.join();
  }

  UpstreamStream(const UpstreamStream&) = delete;
  UpstreamStream& operator=(const UpstreamStream&) = delete;

  StreamItem next() override {
    std::unique_lock lock(m_mutex);
    // Blocks until the worker queues something; run() always queues a final End or Failure, so a
    // reader that stops at those items never waits forever.
    m_changed.wait(lock, [this] { return !m_items.empty(); });
    auto item = std::move(m_items.front());
    m_items.pop_front();
    return item;
  }

 private:
  void push(StreamItem item) {
    {
      const std::lock_guard lock(m_mutex);
      m_items.push_back(std::move(item));
    }
    // Notifies after releasing the lock, so the woken reader does not block on the mutex straight
    // away.
    m_changed.notify_all();
  }

  bool cancelled() {
    const std::lock_guard lock(m_mutex);
    return m_cancelled;
  }

  void run(const std::string& path, const std::string& body) {
    const auto end = read(path, body);
    const std::lock_guard lock(m_mutex);
    // The final item and m_finished are set under one lock, so the destructor sees the worker as
    // finished only after the final item is queued.
    m_items.push_back({end ? StreamItem::Kind::End : StreamItem::Kind::Failure, {}});
    m_finished = true;
    m_changed.notify_all();
  }

  // True when the answer ended properly; every delta has been pushed by then.
  bool read(const std::string& path, const std::string& body) {
    int status = 0;
    bool sawDone = false;
    bool broken = false;
    SseLineSplitter lines([&](std::string_view line) {
      std::string_view payload;
      // Lines without a data payload, such as comments and event names, are skipped.
      if (!sseDataPayload(line, payload)) {
        return true;
      }
      // Returning false stops the transfer; the flags set here tell read() afterwards why it
      // stopped.
      if (payload == "[DONE]") {
        sawDone = true;
        return false;
      }
      const auto event = json::parse(payload, nullptr, false);
      if (event.is_discarded() || (event.is_object() && event.contains("error"))) {
        broken = true;
        return false;
      }
      // Deltas that are missing or empty are not queued.
      if (auto delta = choiceContent(event, "delta"); delta && !delta->empty()) {
        push({StreamItem::Kind::Piece, std::move(*delta)});
      }
      return !cancelled();
    });

    httplib::Request request;
    request.method = "POST";
    request.path = path;
    request.body = body;
    request.set_header("Content-Type", "application/json");
    request.set_header("Accept", "text/event-stream");
    // Any status other than 200 stops the transfer before the body is read; the status is kept for
    // the log.
    request.response_handler = [&](const httplib::Response& response) {
      status = response.status;
      return status == 200 && !cancelled();
    };
    // Raw chunks can end mid-line, so they go through the splitter, which calls the line callback
    // for each complete line.
    request.content_receiver = [&](const char* data, std::size_t length, std::uint64_t, std::uint64_t) {
      return !cancelled() && lines.feed(std::string_view(data, length));
    };

    if (cancelled()) {
      return false;
    }
    httplib::Response response;
    auto error = httplib::Error::Success;
    const bool completed = m_client->send(request, response, error);
    // Checked first because stopping at [DONE] makes send() report failure, and that must still
    // count as a proper end.
    if (sawDone) {
      return true;
    }
    // A transfer cut by the destructor's stop() ends as Failure without being logged.
    if (cancelled()) {
      return false;
    }
    if (broken) {
      aiLog("AI：上游的流里有无法解析的数据或错误，已中断");
      return false;
    }
    // Status 0 means no response head arrived, which is left to the send error below.
    if (status != 0 && status != 200) {
      aiLog("AI：上游回答 HTTP " + std::to_string(status));
      return false;
    }
    if (!completed) {
      aiLog("AI：上游请求失败（" + httplib::to_string(error) + "）");
      return false;
    }
    // The stream closed without [DONE]; broken is read again because finish() may pass the
    // splitter's leftover line to the callback.
    return lines.finish() && !broken;
  }

  std::unique_ptr<httplib::Client> m_client;
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::deque<StreamItem> m_items;
  bool m_cancelled = false;
  bool m_finished = false;
  std::thread m_worker;  // last: starts once everything above exists
};

std::vector<std::string> nonEmptyLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // `<=` also handles a last line with no newline; a trailing newline only adds an empty piece,
  // which is dropped: "a\n\n b \n" gives "a" and "b".
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    auto line = text.substr(start, end - start);
    const auto first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos) {
      lines.push_back(line.substr(first, line.find_last_not_of(" \t\r") - first + 1));
    }
    start = end + 1;
  }
  return lines;
}

// A model's "<emoji>,<level>" line, kept only when it is exactly that: one emoji and a level from 0 to 5.
std::optional<std::string> checkedEmojiLine(const std::string& line) {
  // Split at the first comma; the emoji part must be a single character that isEmoji accepts, and
  // the level a single digit 0 to 5, so "📝, 3" and "📝,3,x" are both rejected while "📝,3" is kept.
  const auto comma = line.find(',');
  if (comma == std::string::npos) {
    return std::nullopt;
  }
  const auto emoji = line.substr(0, comma);
  const auto levelText = line.substr(comma + 1);
  const auto units = characters(emoji);
  if (units.size() != 1 || !isEmoji(units.front())) {
    return std::nullopt;
  }
  if (levelText.size() != 1 || levelText[0] < '0' || levelText[0] > '5') {
    return std::nullopt;
  }
  return emoji + "," + levelText;
}

}  // namespace

std::optional<UpstreamEndpoint> parseUpstreamUrl(std::string_view url) {
  UpstreamEndpoint endpoint;
  std::string_view rest;
  // Only http and https URLs are accepted, and https sets the tls flag.
  if (url.starts_with("http://")) {
    rest = url.substr(7);
  } else if (url.starts_with("https://")) {
    rest = url.substr(8);
    endpoint.tls = true;
  } else {
    return std::nullopt;
  }
  const auto slash = rest.find('/');
  const auto authority = rest.substr(0, slash);
  // An empty authority, user info before "@", or a space, query or fragment rejects the whole URL.
  if (authority.empty() || authority.find('@') != std::string_view::npos ||
      authority.find_first_of(" ?#") != std::string_view::npos) {
    return std::nullopt;
  }
  std::string path = slash == std::string_view::npos ? std::string() : std::string(rest.substr(slash));
  if (path.find_first_of(" ?#") != std::string::npos) {
    return std::nullopt;
  }
  while (path.ends_with('/')) {
    path.pop_back();
  }
  if (path.ends_with(kChatPath)) {
    path.erase(path.size() - kChatPath.size());
  }
  const auto bracketEnd = authority.find(']');
  const auto colon = authority.rfind(':');
  // A colon counts as a port separator only after a closing bracket, so "[::1]:8443" gives host
  // "[::1]" while a bare "[::1]" keeps all its colons.
  const bool hasPort = colon != std::string_view::npos && (bracketEnd == std::string_view::npos || colon > bracketEnd);
  endpoint.host = std::string(hasPort ? authority.substr(0, colon) : authority);
  // The scheme prefix is the part of the URL in front of `rest`, so this is the URL up to the end
  // of the authority; a URL without a path gives an empty base path.
  endpoint.schemeHostPort = std::string(url.substr(0, url.size() - rest.size())) + std::string(authority);
  endpoint.basePath = path;
  return endpoint;
}

OpenAiProvider::OpenAiProvider(UpstreamConfig config) : m_config(std::move(config)) {}

std::unique_ptr<TextStream> OpenAiProvider::decompose(const DecomposeRequest& request) {
  std::string message = "任务：" + request.name;
  if (!request.content.empty()) {
    message += "\n说明：" + request.content;
  }
  message += "\n难度：" + std::to_string(request.level) + "（0 到 5）";
  // The step count follows the same rule as the built-in coach, so both providers ask for the same
  // length.
  message += "\n请给出 " + std::to_string(decomposeStepCount(request)) + " 步。";
  message += profileNote(request.profile);
  return streamChat(kDecomposePrompt, message);
}

std::unique_ptr<TextStream> OpenAiProvider::coach(const CoachRequest& request) {
  // Start gets the start prompt and every other kind gets the reframe prompt, each followed by the
  // format rules.
  const auto prompt = std::string(request.kind == CoachKind::Start ? kStartPrompt : kReframePrompt) + "\n" +
                      std::string(kFormatRules);
  return streamChat(prompt, "任务：" + request.task + profileNote(request.profile));
}

std::optional<std::string> OpenAiProvider::emoji(const EmojiRequest& request) {
  // An empty list returns an empty answer without contacting the server.
  if (request.names.empty()) {
    return std::string();
  }
  std::string message = "待办事项：";
  for (std::size_t i = 0; i < request.names.size(); ++i) {
    message.append("\n").append(std::to_string(i + 1)).append(". ").append(request.names[i]);
  }
  const auto client = clientFor(m_config, m_config.connectTimeout);
  const auto body = chatBody(m_config.model, kEmojiPrompt, message, false).dump();
  const auto result = client->Post(m_config.endpoint.basePath + std::string(kChatPath), body, "application/json");
  if (!result) {
    aiLog("AI：上游请求失败（" + httplib::to_string(result.error()) + "）");
    return std::nullopt;
  }
  if (result->status != 200) {
    aiLog("AI：上游回答 HTTP " + std::to_string(result->status));
    return std::nullopt;
  }
  // Parsing does not throw; a discarded value fails choiceContent and is logged below.
  const auto answer = json::parse(result->body, nullptr, false);
  const auto content = choiceContent(answer, "message");
  if (!content) {
    aiLog("AI：上游的回答不是 chat-completions 格式");
    return std::nullopt;
  }
  // The application pairs lines with names by position, so every name gets exactly one line: the model's
  // when it is well formed, the built-in coach's otherwise.
  const auto lines = nonEmptyLines(*content);
  std::string text;
  for (std::size_t i = 0; i < request.names.size(); ++i) {
    if (i > 0) {
      text += '\n';
    }
    // Lines are matched to names by position: with three names and two valid lines, the third name
    // gets builtinEmojiLine.
    const auto checked = i < lines.size() ? checkedEmojiLine(lines[i]) : std::nullopt;
    text += checked ? *checked : builtinEmojiLine(request.names[i]);
  }
  return text;
}

bool OpenAiProvider::reachable(std::chrono::milliseconds timeout) const {
  const auto client = clientFor(m_config, timeout);
  client->set_read_timeout(timeout);
  // Any HTTP response, even an error status, counts as reachable; only a failed connection or a
  // timeout does not.
  return static_cast<bool>(client->Get(m_config.endpoint.basePath + "/models"));
}

std::unique_ptr<TextStream> OpenAiProvider::streamChat(std::string_view systemPrompt,
                                                        const std::string& userMessage) const {
  // The body is serialized here, and the stream sends it from its worker thread.
  return std::make_unique<UpstreamStream>(m_config, chatBody(m_config.model, systemPrompt, userMessage, true).dump());
}

}  // namespace tandrel::ai
