#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace tandrel::domain {

enum class ErrorCode {
  InvalidRequest,
  Validation,
  Unauthorized,
  TooManyAttempts,
  UsernameTaken,
  NotFound,
  TaskNotFound,
  SubtaskNotFound,
  RewardNotFound,
  TaskAlreadyCompleted,
  SubtaskAlreadyCompleted,
  PoolEmpty,
  InsufficientPoints,
  PayloadTooLarge,
  Internal,
};

// A refusal of the service: a stable code for programs and a Chinese message for the user.
struct Error {
  ErrorCode code;
  std::string message;

  static Error invalidRequest(std::string message = "请求格式不正确");
  static Error validation(std::string message);
  static Error taskNotFound();
  static Error subtaskNotFound();
  static Error rewardNotFound();
};

// The text of the code in error envelopes, for example "TASK_NOT_FOUND".
std::string_view codeName(ErrorCode code);

// Nothing to answer beyond success.
struct Done {};

// Either the value of an operation or the error that refused it.
template <class T>
class [[nodiscard]] Outcome {
 public:
  Outcome(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  Outcome(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return m_state.index() == 0; }
  const T& value() const& { return std::get<0>(m_state); }
  T& value() & { return std::get<0>(m_state); }
  T&& value() && { return std::get<0>(std::move(m_state)); }
  const Error& error() const { return std::get<1>(m_state); }

 private:
  std::variant<T, Error> m_state;
};

}  // namespace tandrel::domain
