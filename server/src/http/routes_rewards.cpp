/*
 * Reward endpoints behind withUser: bonus points, the reward pool, deleting an item and drawing.
 * Each reads at most one value from the body or the path and calls the reward service. It writes
 * the outcome in the matching form, or as an error envelope.
 */
#include "http/envelope.h"
#include "http/forms.h"
#include "http/request.h"
#include "http/routes.h"

namespace tandrel::http {

void registerRewardRoutes(httplib::Server& server, Services services) {
  auto& rewards = services.rewards;
  auto& accounts = services.accounts;

  server.Post("/Reward/points",
              withUser(accounts, [&rewards](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto body = jsonBody(request, response);
                if (!body) {
                  return;
                }
                // The body is a bare JSON integer; its sign and size are left to the service.
                const auto amount = readInteger(*body);
                if (!amount.ok()) {
                  return sendError(response, amount.error());
                }
                sendOutcome(response, rewards.addBonus(user, amount.value()), 200,
                            [](std::int64_t balance) { return std::to_string(balance); });
              }));

  server.Post("/Reward/pool",
              withUser(accounts, [&rewards](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                const auto body = jsonBody(request, response);
                if (!body) {
                  return;
                }
                const auto names = readPool(*body);
                if (!names.ok()) {
                  return sendError(response, names.error());
                }
                sendOutcome(response, rewards.savePool(user, names.value()), 200, poolBody);
              }));

  server.Delete(R"(/Reward/([^/]+))",
                withUser(accounts, [&rewards](const httplib::Request& request, httplib::Response& response, domain::UserId user) {
                  // As with tasks, a bad id segment is reported as a missing reward.
                  const auto id = parseId(request.matches[1].str());
                  if (!id) {
                    return sendError(response, domain::Error::rewardNotFound());
                  }
                  sendNoContent(response, rewards.deleteItem(user, *id));
                }));

  server.Post("/api/v2/rewards/draw",
              withUser(accounts, [&rewards](const httplib::Request&, httplib::Response& response, domain::UserId user) {
                sendOutcome(response, rewards.draw(user), 200, drawBody);
              }));
}

}  // namespace tandrel::http
