#pragma once

#include "domain/records.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tandrel::domain {

// The half-open span [begin, end) of one calendar day of the service.
struct DayRange {
  Instant begin;
  Instant end;
};

// Day boundaries in the service's time zone (the zone of its users, not of the machine it runs on).
class ServiceCalendar {
 public:
  // Nothing when the zone name is not a known time-zone database name, such as "Asia/Shanghai".
  static std::unique_ptr<ServiceCalendar> forZone(std::string_view zoneName);
  virtual ~ServiceCalendar() = default;

  virtual std::chrono::year_month_day dayOf(Instant at) const = 0;
  virtual DayRange rangeOf(std::chrono::year_month_day day) const = 0;
  DayRange rangeOfDayContaining(Instant at) const { return rangeOf(dayOf(at)); }
};

// Reads a day key of eight digits, year, month and day ("20240309"); nothing when it is not a real date.
std::optional<std::chrono::year_month_day> parseDayKey(std::string_view key);

}  // namespace tandrel::domain
