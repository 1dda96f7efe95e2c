#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the AI routes ask of a text generator, whichever one answers: the built-in coach or an upstream model.
namespace tandrel::ai {

enum class CoachKind { Start, Reframe };

struct DecomposeRequest {
  std::string name;
  std::string content;
  int level = 1;            // 0 to 5
  std::string profile;      // the account's profile description, may be empty
};

struct CoachRequest {
  CoachKind kind = CoachKind::Start;
  std::string task;
  std::string profile;
};

struct EmojiRequest {
  std::vector<std::string> names;
  std::string profile;
};

// One step of a streamed answer.
struct StreamItem {
  enum class Kind { Piece, End, Failure };
  Kind kind = Kind::End;
  std::string text;  // the piece, for Kind::Piece
};

// A streamed answer, read by one thread at a time. Destroying it abandons whatever is still under way.
class TextStream {
 public:
  virtual ~TextStream() = default;
  // Blocks until the next piece, the end, or a failure. After End or Failure it is not called again.
  virtual StreamItem next() = 0;
};

class AiProvider {
 public:
  virtual ~AiProvider() = default;
  virtual std::unique_ptr<TextStream> decompose(const DecomposeRequest& request) = 0;
  virtual std::unique_ptr<TextStream> coach(const CoachRequest& request) = 0;
  // One "<emoji>,<level>" line per name, in order; nothing when the provider could not answer.
  virtual std::optional<std::string> emoji(const EmojiRequest& request) = 0;
};

}  // namespace tandrel::ai
