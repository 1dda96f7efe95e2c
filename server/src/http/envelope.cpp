/*
 * Maps domain error codes to HTTP statuses and writes every response body as UTF-8 JSON, with
 * errors in a single code-and-message object.
 */
#include "http/envelope.h"

#include "http/json_writer.h"

namespace tandrel::http {

using domain::ErrorCode;

int statusOf(ErrorCode code) {
  // Malformed requests and bad values give 400 and absent records give 404. Clashes with the
  // current state, such as a repeated completion or too few points, give 409.
  switch (code) {
    case ErrorCode::InvalidRequest:
    case ErrorCode::Validation:
      return 400;
    case ErrorCode::Unauthorized:
      return 401;
    case ErrorCode::NotFound:
    case ErrorCode::TaskNotFound:
    case ErrorCode::SubtaskNotFound:
    case ErrorCode::RewardNotFound:
      return 404;
    case ErrorCode::UsernameTaken:
    case ErrorCode::TaskAlreadyCompleted:
    case ErrorCode::SubtaskAlreadyCompleted:
    case ErrorCode::PoolEmpty:
    case ErrorCode::InsufficientPoints:
      return 409;
    case ErrorCode::PayloadTooLarge:
      return 413;
    case ErrorCode::TooManyAttempts:
      return 429;
    case ErrorCode::Internal:
      return 500;
  }
  // Reached only for a value outside the listed codes, which is then answered as 500.
  return 500;
}

void sendJson(httplib::Response& response, int status, std::string body) {
  response.status = status;
  response.body = std::move(body);
  // Any earlier Content-Type is removed first, so the response carries exactly one.
  response.headers.erase("Content-Type");
  response.set_header("Content-Type", "application/json; charset=utf-8");
}

void sendError(httplib::Response& response, const domain::Error& error) {
  JsonWriter out;
  out.beginObject().key("error").beginObject();
  out.key("code").string(domain::codeName(error.code)).key("message").string(error.message);
  out.endObject().endObject();
  sendJson(response, statusOf(error.code), out.take());
}

void sendNoContent(httplib::Response& response, const domain::Outcome<domain::Done>& outcome) {
  if (outcome.ok()) {
    // A success sets only the status; the body is left as it is.
    response.status = 204;
  } else {
    sendError(response, outcome.error());
  }
}

}  // namespace tandrel::http
