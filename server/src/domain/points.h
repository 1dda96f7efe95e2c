#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The points rules. Amounts are whole points; the balance is kept in hundredths.
namespace tandrel::domain::points {

inline constexpr std::string_view kReasonStep = "subtask";
inline constexpr std::string_view kReasonTask = "task";
inline constexpr std::string_view kReasonCreate = "create";
inline constexpr std::string_view kReasonBonus = "bonus";
inline constexpr std::string_view kReasonDraw = "draw";

// Tasks created in one service day that still earn a point each.
inline constexpr int kRewardedCreationsPerDay = 5;

inline constexpr std::int64_t kHundredths = 100;

// A task without a level counts as level 1.
int forStep(std::optional<int> level);
int forTask(std::optional<int> level);

// Whole points of a balance in hundredths, rounded down.
std::int64_t wholePoints(std::int64_t hundredths);

}  // namespace tandrel::domain::points
