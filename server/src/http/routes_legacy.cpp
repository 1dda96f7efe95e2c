/*
 * Legacy task endpoints, each wrapped in withUser so it runs only for a signed-in user. Each
 * handler turns the query, body or path into domain arguments and rejects bad input with an error
 * envelope before it reaches the task service. It then writes the outcome as a body or as an empty
 * success answer.
 */
#include "domain/calendar.h"
#include "http/envelope.h"
#include "http/forms.h"
#include "http/json_writer.h"
#include "http/request.h"
#include "http/routes.h"

namespace tandrel::http {

void registerLegacyRoutes(httplib::Server& server, Services services) {
  auto& tasks = services.tasks;
  auto& accounts = services.accounts;

  server.Get("/FocusItem/getmydataV2",
             withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
               // A missing TodayStr parameter is read as an empty string and goes to the same
               // check.
               const auto day = domain::parseDayKey(request.get_param_value("TodayStr"));
               if (!day) {
                 return sendError(response, domain::Error::invalidRequest("TodayStr 应为 YYYYMMDD 格式的日期"));
               }
               sendOutcome(response, tasks.bundle(user, *day), 200, bundleBody);
             }));

  server.Get("/FocusItem",
             withUser(accounts, [&tasks](const httplib::Request&, httplib::Response& response, domain::UserId user) {
               sendOutcome(response, tasks.completed(user), 200, v1TasksBody);
             }));

  server.Post("/FocusItem/setfocus",
              withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto body = jsonBody(request, response);
                if (!body) {
                  return;
                }
                // The body is a bare JSON integer, not an object.
                const auto id = readInteger(*body);
                if (!id.ok()) {
                  return sendError(response, id.error());
                }
                // -1 is the application's way of clearing the mark.
                const auto focus = id.value() == -1 ? std::nullopt : std::optional(id.value());
                // The answer echoes the id as sent, so clearing the mark answers
                // {"focusItemId":-1}.
                sendOutcome(response, tasks.setFocus(user, focus), 200,
                            [&](domain::Done) {
                              return JsonWriter().beginObject().key("focusItemId").number(id.value()).endObject().take();
                            });
              }));

  server.Put("/FocusItem/updateindex",
             withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
               const auto body = jsonBody(request, response);
               if (!body) {
                 return;
               }
               const auto entries = readSortIndexes(*body);
               if (!entries.ok()) {
                 return sendError(response, entries.error());
               }
               // Success gives an empty answer; a failed reorder goes out as its error.
               sendNoContent(response, tasks.reorder(user, entries.value()));
             }));

  server.Delete(R"(/FocusItem/([^/]+))",
                withUser(accounts, [&tasks](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                  // A path segment that is not a positive integer is answered with the
                  // task-not-found error rather than a request error, so "abc" and "0" look like
                  // unknown tasks.
                  const auto id = parseId(request.matches[1].str());
                  if (!id) {
                    return sendError(response, domain::Error::taskNotFound());
                  }
                  sendNoContent(response, tasks.remove(user, *id));
                }));
}

}  // namespace tandrel::http
