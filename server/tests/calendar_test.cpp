/*
 * Checks the service calendar, which maps a named time zone to local days. Each table row gives a
 * zone, a date and the UTC instants of the local midnights around that date, and one parameterised
 * test checks the range of a day and also the day of an instant. Further tests check that unknown
 * zone names are refused and that day keys parse only as real eight-digit dates.
 */
#include "domain/calendar.h"
#include "test_server.h"

#include <gtest/gtest.h>

namespace tandrel::testing {
namespace {

using namespace std::chrono;

// One row: begin is the UTC instant of the local midnight that opens the day, and end is the UTC
// instant of the next local midnight.
struct DayCase {
  const char* zone;
  year_month_day day;
  domain::Instant begin;
  domain::Instant end;
};

class ServiceCalendarTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(ServiceCalendarTest, ADayRunsFromLocalMidnightToLocalMidnight) {
  const auto& row = GetParam();
  const auto calendar = domain::ServiceCalendar::forZone(row.zone);
  ASSERT_TRUE(calendar);
  const auto range = calendar->rangeOf(row.day);
  EXPECT_EQ(range.begin, row.begin);
  EXPECT_EQ(range.end, row.end);
  // These four checks pin the range as half-open. Begin and the last millisecond before end fall
  // in the day; end and the millisecond before begin do not.
  EXPECT_EQ(calendar->dayOf(row.begin), row.day);
  EXPECT_EQ(calendar->dayOf(row.end - milliseconds{1}), row.day);
  EXPECT_NE(calendar->dayOf(row.end), row.day);
  EXPECT_NE(calendar->dayOf(row.begin - milliseconds{1}), row.day);
}

// The offsets show in the hours. Shanghai is UTC+8, so 9 March starts at 16:00 UTC on the 8th. New
// York moves from UTC-5 to UTC-4, so its day runs from 05:00 to 04:00 UTC. Kolkata's half-hour
// offset needs the minutes argument.
INSTANTIATE_TEST_SUITE_P(
    Zones, ServiceCalendarTest,
    ::testing::Values(
        DayCase{"Asia/Shanghai", 2024y / March / 9, FakeClock::utc(2024, 3, 8, 16), FakeClock::utc(2024, 3, 9, 16)},
        DayCase{"UTC", 2024y / February / 29, FakeClock::utc(2024, 2, 29, 0), FakeClock::utc(2024, 3, 1, 0)},
        // Summer time starts at 02:00 on this day: it lasts 23 hours.
        DayCase{"America/New_York", 2024y / March / 10, FakeClock::utc(2024, 3, 10, 5), FakeClock::utc(2024, 3, 11, 4)},
        // Summer time ends at 03:00 on this day: it lasts 25 hours.
        DayCase{"Europe/Berlin", 2024y / October / 27, FakeClock::utc(2024, 10, 26, 22), FakeClock::utc(2024, 10, 27, 23)},
        DayCase{"Asia/Kolkata", 2030y / January / 1, FakeClock::utc(2029, 12, 31, 18, 30), FakeClock::utc(2030, 1, 1, 18, 30)}));

TEST(ServiceCalendarZoneTest, UnknownZonesAreRefused) {
  EXPECT_FALSE(domain::ServiceCalendar::forZone("Mars/Olympus"));
  EXPECT_FALSE(domain::ServiceCalendar::forZone(""));
  EXPECT_FALSE(domain::ServiceCalendar::forZone("Etc/Unknown"));
  EXPECT_TRUE(domain::ServiceCalendar::forZone("Asia/Shanghai"));
}

// The loop rejects 29 February of a non-leap year, month 13, a zero month or day, year 0, seven or
// nine characters, separators, a sign, a leading space and the empty string.
TEST(DayKeyTest, ReadsOnlyRealDatesOfEightDigits) {
  EXPECT_EQ(domain::parseDayKey("20240309"), 2024y / March / 9);
  EXPECT_EQ(domain::parseDayKey("20240229"), 2024y / February / 29);
  EXPECT_EQ(domain::parseDayKey("99991231"), 9999y / December / 31);
  for (const char* key : {"20230229", "20241301", "20240001", "20240132", "00000101", "2024039", "202403090", "2024-3-9",
                          "+2024039", " 20240309", ""}) {
    EXPECT_FALSE(domain::parseDayKey(key)) << key;
  }
}

}  // namespace
}  // namespace tandrel::testing
