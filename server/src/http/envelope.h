#pragma once

#include "domain/errors.h"

#include <httplib.h>

#include <string>

// Every answer body of the service is written here; every refusal in the one error envelope
// {"error": {"code": ..., "message": ...}}.
namespace tandrel::http {

int statusOf(domain::ErrorCode code);

void sendJson(httplib::Response& response, int status, std::string body);
void sendError(httplib::Response& response, const domain::Error& error);

// Answers `form` (value -> JSON text) of the value with `status`, or the error.
template <class T, class Form>
void sendOutcome(httplib::Response& response, const domain::Outcome<T>& outcome, int status, Form&& form) {
  if (outcome.ok()) {
    sendJson(response, status, form(outcome.value()));
  } else {
    sendError(response, outcome.error());
  }
}

// Answers 204 with no body, or the error.
void sendNoContent(httplib::Response& response, const domain::Outcome<domain::Done>& outcome);

}  // namespace tandrel::http
