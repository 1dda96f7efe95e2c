#pragma once

#include "domain/accounts.h"
#include "domain/profile.h"
#include "domain/records.h"
#include "domain/rewards.h"
#include "domain/tasks.h"

#include <httplib.h>

#include <optional>
#include <string>

// The endpoints of the service, one registration function per group.
namespace tandrel::http {

// What the operator publishes to every client.
struct PublicInfo {
  std::string appVersion;
  std::optional<domain::Announcement> announcement;
};

struct Services {
  domain::AccountService& accounts;
  domain::TaskService& tasks;
  domain::ProfileService& profile;
  domain::RewardService& rewards;
  const PublicInfo& info;
};

// Registration and sign-in.
void registerAccountRoutes(httplib::Server& server, Services services);
// The v2 task endpoints: creation, reading, changes, completion.
void registerTaskRoutes(httplib::Server& server, Services services);
// The legacy task endpoints: account bundle, focus mark, order, deletion, completed tasks.
void registerLegacyRoutes(httplib::Server& server, Services services);
// Points, reward pool, inventory and draws.
void registerRewardRoutes(httplib::Server& server, Services services);
// Profile, tips, announcement, version file and health check.
void registerProfileRoutes(httplib::Server& server, Services services);

}  // namespace tandrel::http
