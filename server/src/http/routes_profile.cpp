/*
 * Profile, tips and public-information endpoints. The profile routes need a token and pass one
 * value read from the body to the profile service. They answer with the updated record in the same
 * form a read gives. The announcement also needs a token, although every user gets the same value,
 * while the version file and the health check are open.
 */
#include "http/envelope.h"
#include "http/forms.h"
#include "http/request.h"
#include "http/routes.h"

namespace tandrel::http {

void registerProfileRoutes(httplib::Server& server, Services services) {
  auto& profile = services.profile;
  auto& accounts = services.accounts;
  const auto& info = services.info;

  server.Get("/api/v2/me",
             withUser(accounts, [&profile](const httplib::Request&, httplib::Response& response, domain::UserId user) {
               sendOutcome(response, profile.profile(user), 200, meBody);
             }));

  server.Patch("/api/v2/me",
               withUser(accounts, [&profile](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                 const auto body = jsonBody(request, response);
                 if (!body) {
                   return;
                 }
                 // The answer is the whole profile after the change, in the form GET gives.
                 const auto cost = readDrawCost(*body);
                 if (!cost.ok()) {
                   return sendError(response, cost.error());
                 }
                 sendOutcome(response, profile.setDrawCost(user, cost.value()), 200, meBody);
               }));

  server.Post("/api/Tip",
              withUser(accounts, [&profile](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto body = jsonBody(request, response);
                if (!body) {
                  return;
                }
                const auto tips = readTips(*body);
                if (!tips.ok()) {
                  return sendError(response, tips.error());
                }
                // Answers with the result of setTips in the tips form.
                sendOutcome(response, profile.setTips(user, tips.value()), 200, tipsBody);
              }));

  server.Post("/Login/updateuserdescription",
              withUser(accounts, [&profile](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto body = jsonBody(request, response);
                if (!body) {
                  return;
                }
                // readText gives the new description from the body. The answer uses the legacy
                // user form rather than meBody.
                const auto description = readText(*body);
                if (!description.ok()) {
                  return sendError(response, description.error());
                }
                sendOutcome(response, profile.setDescription(user, description.value()), 200,
                            v1UserBody);
              }));

  server.Get("/api/v2/announcement",
             withUser(accounts, [&info](const httplib::Request&, httplib::Response& response, domain::UserId) {
               // With no announcement set, the empty optional goes to announcementBody as is.
               sendJson(response, 200, announcementBody(info.announcement));
             }));

  // Fetched by the update check without a token.
  server.Get("/app/version.txt", [&info](const httplib::Request&, httplib::Response& response) {
    // The answer is the version text followed by a newline.
    response.set_content(info.appVersion + "\n", "text/plain; charset=utf-8");
  });

  // It needs no token and touches no service, so it shows only that the server answers.
  server.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
    response.set_content("ok\n", "text/plain; charset=utf-8");
  });
}

}  // namespace tandrel::http
