/*
 * Sign-up and sign-in endpoints, which need no token. Both parse the body, read a name and a
 * password with readSignIn, and pass them to the account service. Registration answers {"id":n}
 * and login answers {"token":"..."}; any failure goes out as an error envelope.
 */
#include "http/envelope.h"
#include "http/forms.h"
#include "http/json_writer.h"
#include "http/request.h"
#include "http/routes.h"

namespace tandrel::http {

void registerAccountRoutes(httplib::Server& server, Services services) {
  auto& accounts = services.accounts;

  server.Post("/Login/register", [&accounts](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request, response);
    // jsonBody has already written the error answer, so the handler only stops.
    if (!body) {
      return;
    }
    const auto form = readSignIn(*body);
    if (!form.ok()) {
      return sendError(response, form.error());
    }
    const auto user = accounts.registerUser(form.value().name, form.value().password);
    sendOutcome(response, user, 200,
                [](domain::UserId id) { return JsonWriter().beginObject().key("id").number(id).endObject().take(); });
  });

  server.Post("/login", [&accounts](const httplib::Request& request, httplib::Response& response) {
    const auto body = jsonBody(request, response);
    if (!body) {
      return;
    }
    const auto form = readSignIn(*body);
    if (!form.ok()) {
      return sendError(response, form.error());
    }
    const auto token = accounts.login(form.value().name, form.value().password);
    sendOutcome(response, token, 200, [](const std::string& text) {
      return JsonWriter().beginObject().key("token").string(text).endObject().take();
    });
  });
}

}  // namespace tandrel::http
