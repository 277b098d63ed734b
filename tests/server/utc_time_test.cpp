// API times: ISO-8601 in UTC only, read and written back the same.
#include "server/utc_time.h"

#include <gtest/gtest.h>

namespace {

TEST(UtcTime, ReadsUtcTimesAndWritesThemBack) {
  struct Row {
    const char* text;
    server::Micros micros;
  };
  // Covers the epoch, a fraction, a leap day in its last second and a time before 1970, which
  // counts backwards: one second earlier is -1'000'000.
  for (const Row& row : {Row{"1970-01-01T00:00:00Z", 0}, Row{"1970-01-01T00:00:01.5Z", 1'500'000},
                         Row{"2026-12-24T13:00:00Z", 1'798'117'200'000'000},
                         Row{"2028-02-29T23:59:59.000001Z", 1'835'481'599'000'001},
                         Row{"1969-12-31T23:59:59Z", -1'000'000}}) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(server::ParseUtcTime(row.text), row.micros);
    // Compares the times and not the texts, because "01.5Z" is written back as "01.500000Z".
    EXPECT_EQ(server::ParseUtcTime(server::FormatUtcTime(row.micros)), row.micros);
  }
  // A fraction is written with six digits, and left out when the second is whole.
  EXPECT_EQ(server::FormatUtcTime(1'500'000), "1970-01-01T00:00:01.500000Z");
  EXPECT_EQ(server::FormatUtcTime(1'798'117'200'000'000), "2026-12-24T13:00:00Z");
}

TEST(UtcTime, RefusesOtherZonesAndImpossibleTimes) {
  // Among the near misses are February 29 in a non-leap year, hour 24, second 60, a point without
  // digits and a seventh decimal, which is finer than a microsecond.
  for (const char* bad :
       {"2026-12-24T13:00:00", "2026-12-24T13:00:00+01:00", "2026-12-24 13:00:00Z",
        "2026-12-24T13:00Z", "2026-02-30T00:00:00Z", "2027-02-29T00:00:00Z", "2026-12-24T24:00:00Z",
        "2026-12-24T13:60:00Z", "2026-12-24T13:00:60Z", "2026-12-24T13:00:00.Z",
        "2026-12-24T13:00:00.1234567Z", "2026-12-24T13:00:00Zjunk", "+2026-12-24T13:00:00Z", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(server::ParseUtcTime(bad));
  }
}

}  // namespace
