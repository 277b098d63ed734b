/*
 * Turns a moment, in microseconds since the Unix epoch, into the start of its UTC day or week, and
 * maps periods to and from their names. ParsePeriod compares with what PeriodName returns, so the
 * spellings live in one switch.
 */
#include "server/period.h"

#include <chrono>

namespace server {

Micros PeriodStart(Period period, Micros at) {
  using namespace std::chrono;
  const sys_time<microseconds> when{microseconds{at}};
  const sys_days day = floor<days>(when);
  switch (period) {
    case Period::kAll:
      return 0;
    case Period::kDay:
      return duration_cast<microseconds>(day.time_since_epoch()).count();
    case Period::kWeek: {
      // The weekday difference is 0 to 6 days: a Monday stays put, a Sunday goes back 6.
      const sys_days monday = day - (weekday{day} - Monday);
      return duration_cast<microseconds>(monday.time_since_epoch()).count();
    }
  }
  return 0;
}

std::optional<Period> ParsePeriod(std::string_view text) {
  for (Period period : {Period::kAll, Period::kWeek, Period::kDay}) {
    if (text == PeriodName(period)) return period;
  }
  return std::nullopt;
}

std::string_view PeriodName(Period period) {
  switch (period) {
    case Period::kAll:
      return "all";
    case Period::kWeek:
      return "week";
    case Period::kDay:
      return "day";
  }
  return "all";
}

}  // namespace server
