/*
 * Builds the common refusals and gives each error code the fixed text that error envelopes carry.
 * Each factory pairs one code with its Chinese user message; invalidRequest takes its default
 * message from the declaration.
 */
#include "domain/errors.h"

namespace tandrel::domain {

Error Error::invalidRequest(std::string message) {
  return {ErrorCode::InvalidRequest, std::move(message)};
}

Error Error::validation(std::string message) {
  return {ErrorCode::Validation, std::move(message)};
}

Error Error::taskNotFound() {
  return {ErrorCode::TaskNotFound, "任务不存在"};
}

Error Error::subtaskNotFound() {
  return {ErrorCode::SubtaskNotFound, "步骤不存在"};
}

Error Error::rewardNotFound() {
  return {ErrorCode::RewardNotFound, "奖品不存在"};
}

// The texts are part of the replies programs read, so changing one changes what clients see.
std::string_view codeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::InvalidRequest:
      return "INVALID_REQUEST";
    case ErrorCode::Validation:
      return "VALIDATION_ERROR";
    case ErrorCode::Unauthorized:
      return "UNAUTHORIZED";
    case ErrorCode::TooManyAttempts:
      return "TOO_MANY_ATTEMPTS";
    case ErrorCode::UsernameTaken:
      return "USERNAME_TAKEN";
    case ErrorCode::NotFound:
      return "NOT_FOUND";
    case ErrorCode::TaskNotFound:
      return "TASK_NOT_FOUND";
    case ErrorCode::SubtaskNotFound:
      return "SUBTASK_NOT_FOUND";
    case ErrorCode::RewardNotFound:
      return "REWARD_NOT_FOUND";
    case ErrorCode::TaskAlreadyCompleted:
      return "TASK_ALREADY_COMPLETED";
    case ErrorCode::SubtaskAlreadyCompleted:
      return "SUBTASK_ALREADY_COMPLETED";
    case ErrorCode::PoolEmpty:
      return "POOL_EMPTY";
    case ErrorCode::InsufficientPoints:
      return "INSUFFICIENT_POINTS";
    case ErrorCode::PayloadTooLarge:
      return "PAYLOAD_TOO_LARGE";
    case ErrorCode::Internal:
      return "INTERNAL_ERROR";
  }
  // Reached only for a value outside the enumerators; it falls back to the internal-error text.
  return "INTERNAL_ERROR";
}

}  // namespace tandrel::domain
