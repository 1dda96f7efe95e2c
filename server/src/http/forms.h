#pragma once

#include "domain/errors.h"
#include "domain/profile.h"
#include "domain/records.h"
#include "domain/rewards.h"
#include "domain/tasks.h"
#include "domain/validation.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The JSON forms of the service's records, both ways. Readers check every JSON type and answer the
// INVALID_REQUEST error for a wrong one; limits are the domain's business.
namespace tandrel::http {

// ISO-8601 in UTC with milliseconds and "Z", such as "2024-03-09T04:05:06.789Z".
std::string isoTime(domain::Instant at);

// "#RRGGBB" (fully opaque) or "#AARRGGBB" to an ARGB value.
std::optional<std::uint32_t> parseColor(std::string_view text);

// Answer bodies in the v2 forms.
std::string v2TaskBody(const domain::Task& task);
std::string creationBody(const domain::Creation& creation);
std::string completionBody(const domain::Completion& completion);
std::string drawBody(const domain::DrawResult& draw);
std::string meBody(const domain::Profile& profile);
std::string announcementBody(const std::optional<domain::Announcement>& announcement);

// Answer bodies in the legacy (v1) forms.
std::string bundleBody(const domain::Bundle& bundle);
std::string v1TasksBody(const std::vector<domain::Task>& tasks);
std::string v1UserBody(const domain::Profile& profile);
std::string tipsBody(const std::vector<domain::Tip>& tips);
std::string poolBody(const domain::RewardPool& pool);

struct SignInForm {
  std::string name;
  std::string password;
};

domain::Outcome<SignInForm> readSignIn(const nlohmann::json& body);
domain::Outcome<std::vector<domain::TaskDraft>> readCreation(const nlohmann::json& body);
domain::Outcome<domain::TaskChange> readChange(const nlohmann::json& body);
domain::Outcome<std::vector<std::pair<domain::TaskId, std::int64_t>>> readSortIndexes(const nlohmann::json& body);
domain::Outcome<std::vector<std::string>> readPool(const nlohmann::json& body);
domain::Outcome<std::vector<domain::Tip>> readTips(const nlohmann::json& body);
domain::Outcome<std::int64_t> readDrawCost(const nlohmann::json& body);
// A bare JSON integer within the 64-bit range.
domain::Outcome<std::int64_t> readInteger(const nlohmann::json& body);
domain::Outcome<std::string> readText(const nlohmann::json& body);

}  // namespace tandrel::http
