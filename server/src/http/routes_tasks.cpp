/*
 * Task endpoints, all behind withUser: reading, creating, changing and completing a task, and
 * completing one of its steps. Path ids go through parseId, and a bad one is answered with the
 * matching not-found error. Bodies go through jsonBody and a form reader. The task service's
 * outcome is written with v2TaskBody, creationBody or completionBody.
 */
#include "http/envelope.h"
#include "http/forms.h"
#include "http/request.h"
#include "http/routes.h"

namespace tandrel::http {

void registerTaskRoutes(httplib::Server& server, Services services) {
  auto& tasks = services.tasks;
  auto& accounts = services.accounts;

  // Reading one task is the hottest path of the service: its route is matched first.
  server.Get(R"(/api/v2/tasks/([^/]+))",
             withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
               const auto id = parseId(request.matches[1].str());
               if (!id) {
                 return sendError(response, domain::Error::taskNotFound());
               }
               sendOutcome(response, tasks.get(user, *id), 200, v2TaskBody);
             }));

  server.Post("/api/v2/tasks",
              withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto body = jsonBody(request, response);
                if (!body) {
                  return;
                }
                const auto drafts = readCreation(*body);
                if (!drafts.ok()) {
                  return sendError(response, drafts.error());
                }
                // Creation answers 201, the only route here that does not answer 200. The body may
                // hold several drafts, and all of them go to the service in one call.
                sendOutcome(response, tasks.create(user, drafts.value()), 201, creationBody);
              }));

  server.Patch(R"(/api/v2/tasks/([^/]+))",
               withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                 // The id is checked before the body is parsed, so a bad id gives not-found even
                 // when the body is also malformed.
                 const auto id = parseId(request.matches[1].str());
                 if (!id) {
                   return sendError(response, domain::Error::taskNotFound());
                 }
                 const auto body = jsonBody(request, response);
                 if (!body) {
                   return;
                 }
                 const auto change = readChange(*body);
                 if (!change.ok()) {
                   return sendError(response, change.error());
                 }
                 // Answers with the task after the change, in the same form as a read.
                 sendOutcome(response, tasks.change(user, *id, change.value()), 200, v2TaskBody);
               }));

  server.Post(R"(/api/v2/tasks/([^/]+)/complete)",
              withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto id = parseId(request.matches[1].str());
                if (!id) {
                  return sendError(response, domain::Error::taskNotFound());
                }
                // Completing a whole task and completing one step share completionBody.
                sendOutcome(response, tasks.complete(user, *id), 200, completionBody);
              }));

  server.Post(R"(/api/v2/tasks/([^/]+)/subtasks/([^/]+)/complete)",
              withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                // Ids are checked in path order. For /api/v2/tasks/0/subtasks/3/complete, "0"
                // fails first and the answer is task-not-found; only a good task id with a bad
                // step id gives subtask-not-found.
                const auto id = parseId(request.matches[1].str());
                if (!id) {
                  return sendError(response, domain::Error::taskNotFound());
                }
                const auto step = parseId(request.matches[2].str());
                if (!step) {
                  return sendError(response, domain::Error::subtaskNotFound());
                }
                sendOutcome(response, tasks.completeStep(user, *id, *step), 200, completionBody);
              }));
}

}  // namespace tandrel::http
