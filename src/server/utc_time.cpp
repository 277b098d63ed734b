/*
 * Converts between API time text and microseconds since the Unix epoch. Parsing walks the text
 * with one shared position that each helper advances only past what it accepts, then checks the
 * numbers against calendar and clock. Formatting splits the time into a day and a time of day and
 * prints both.
 */
#include "server/utc_time.h"

#include <chrono>
#include <cstdio>

namespace server {
namespace {

using namespace std::chrono;

// Reads exactly `digits` decimal digits at `at`, advancing it.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t digits) {
  if (at + digits > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  at += digits;
  return value;
}

bool Expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

// ".123456" after the seconds: up to six digits are kept, more are refused.
std::optional<int> Fraction(std::string_view text, std::size_t& at) {
  // No point is valid and means 0; the position stays put for the 'Z' check.
  if (!Expect(text, at, '.')) return 0;
  int micros = 0, digits = 0;
  // A seventh digit is left unread, so the 'Z' check in ParseUtcTime refuses the text.
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 6) {
    micros = micros * 10 + (text[at++] - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  // Scales to microseconds: ".5" reads as 5 with one digit, and five more tens make 500000.
  for (; digits < 6; ++digits) micros *= 10;
  return micros;
}

}  // namespace

std::optional<Micros> ParseUtcTime(std::string_view text) {
  std::size_t at = 0;
  // Each part is tried even after an earlier one failed; that does no harm, since the helpers
  // check bounds themselves and the results are judged together below.
  const auto y = Digits(text, at, 4);
  const bool dash1 = Expect(text, at, '-');
  const auto mo = Digits(text, at, 2);
  const bool dash2 = Expect(text, at, '-');
  const auto d = Digits(text, at, 2);
  const bool t = Expect(text, at, 'T');
  const auto h = Digits(text, at, 2);
  const bool colon1 = Expect(text, at, ':');
  const auto mi = Digits(text, at, 2);
  const bool colon2 = Expect(text, at, ':');
  const auto s = Digits(text, at, 2);
  const auto fraction = Fraction(text, at);
  const bool zulu = Expect(text, at, 'Z') && at == text.size();
  if (!(y && dash1 && mo && dash2 && d && t && h && colon1 && mi && colon2 && s && fraction &&
        zulu)) {
    return std::nullopt;
  }
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*mo)},
                            day{static_cast<unsigned>(*d)}};
  // ok() knows month lengths and leap years, so 2026-02-29 is refused. So are hour 24 and a leap
  // second written as 60.
  if (!date.ok() || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  const auto when = sys_days{date} + hours{*h} + minutes{*mi} + seconds{*s};
  return duration_cast<microseconds>(when.time_since_epoch()).count() + *fraction;
}

std::string FormatUtcTime(Micros time) {
  const sys_time<microseconds> when{microseconds{time}};
  // Rounds down, not towards zero, so times before 1970 work: -1 gives 1969-12-31 and
  // 23:59:59.999999, where truncation would give 1970-01-01 and a negative time of day.
  const sys_days date = floor<days>(when);
  const year_month_day ymd{date};
  const hh_mm_ss clock{floor<microseconds>(when - date)};
  char text[40];
  const int length = std::snprintf(
      text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02lld", static_cast<int>(ymd.year()),
      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
      static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
      static_cast<long long>(clock.seconds().count()));
  std::string result(text, static_cast<std::size_t>(length));
  if (const auto micros = clock.subseconds().count(); micros != 0) {
    // Padded to six digits, so 5000 microseconds print as ".005000" and parse back to the same
    // value.
    std::snprintf(text, sizeof text, ".%06lld", static_cast<long long>(micros));
    result += text;
  }
  return result + "Z";
}

Micros NowMicros() {
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace server
