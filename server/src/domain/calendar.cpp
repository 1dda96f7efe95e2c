/*
 * Maps instants to calendar days and back in one named time zone, using an ICU TimeZone that the
 * calendar owns. forZone validates the zone name and builds the calendar. dayOf shifts an instant
 * by the zone offset at that instant, and rangeOf finds local midnights by reading the offset as
 * wall-clock time. Access to the ICU zone is serialised by a mutex. parseDayKey separately turns
 * an eight-digit key into a checked date.
 */
#include "domain/calendar.h"

#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

#include <mutex>

namespace tandrel::domain {
namespace {

using std::chrono::days;
using std::chrono::milliseconds;

class IcuCalendar final : public ServiceCalendar {
 public:
  explicit IcuCalendar(std::unique_ptr<icu::TimeZone> zone) : m_zone(std::move(zone)) {}

  std::chrono::year_month_day dayOf(Instant at) const override {
    // In Asia/Shanghai, at +8 hours, the instant 2024-03-09T20:00Z becomes local 2024-03-10 04:00,
    // which floors to day 2024-03-10.
    const auto local = at + milliseconds{_offset(at, false)};
    return std::chrono::year_month_day{std::chrono::floor<days>(local)};
  }

  DayRange rangeOf(std::chrono::year_month_day day) const override {
    const std::chrono::sys_days date{day};
    // A day runs to the next local midnight, so a day with a daylight-saving change is shorter or
    // longer than 24 hours.
    return {_localMidnight(date), _localMidnight(date + days{1})};
  }

 private:
  // The instant at which the given day starts on local clocks.
  Instant _localMidnight(std::chrono::sys_days date) const {
    const Instant wall{std::chrono::duration_cast<milliseconds>(date.time_since_epoch())};
    // Local midnight of 2024-03-10 in Asia/Shanghai is the wall time minus 8 hours, which is
    // 2024-03-09T16:00Z.
    return wall - milliseconds{_offset(wall, true)};
  }

  // Offset from UTC in milliseconds at `at`, read as a UTC instant or as a local wall-clock time.
  std::int64_t _offset(Instant at, bool local) const {
    std::int32_t raw = 0;
    std::int32_t daylight = 0;
    UErrorCode status = U_ZERO_ERROR;
    {
      std::lock_guard lock(m_mutex);
      m_zone->getOffset(static_cast<UDate>(at.time_since_epoch().count()), local, raw, daylight, status);
    }
    // If ICU reports a failure, the offset is taken as zero, that is UTC.
    return U_SUCCESS(status) ? std::int64_t{raw} + daylight : 0;
  }

  std::unique_ptr<icu::TimeZone> m_zone;
  // Guards the shared ICU zone object, because the const methods may be called from several
  // threads.
  mutable std::mutex m_mutex;
};

}  // namespace

std::unique_ptr<ServiceCalendar> ServiceCalendar::forZone(std::string_view zoneName) {
  const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(zoneName.data(), static_cast<std::int32_t>(zoneName.size())));
  std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
  icu::UnicodeString resolved;
  zone->getID(resolved);
  // ICU gives its unknown-zone id for a name it does not recognise instead of a null zone, so that
  // id, like an empty name, means refusal.
  if (zoneName.empty() || resolved == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) {
    return nullptr;
  }
  return std::make_unique<IcuCalendar>(std::move(zone));
}

std::optional<std::chrono::year_month_day> parseDayKey(std::string_view key) {
  if (key.size() != 8) {
    return std::nullopt;
  }
  int digits[8];
  for (std::size_t i = 0; i < 8; ++i) {
    if (key[i] < '0' || key[i] > '9') {
      return std::nullopt;
    }
    digits[i] = key[i] - '0';
  }
  const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
  const unsigned month = static_cast<unsigned>(digits[4] * 10 + digits[5]);
  const unsigned day = static_cast<unsigned>(digits[6] * 10 + digits[7]);
  // The date is built before it is checked; year_month_day::ok() refuses dates such as "20240230".
  const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
  // Year 0, as in "00001231", is refused alongside impossible dates.
  if (year < 1 || !date.ok()) {
    return std::nullopt;
  }
  return date;
}

}  // namespace tandrel::domain
