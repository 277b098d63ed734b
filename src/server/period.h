// Where the period boards begin: weeks on Monday 00:00 UTC, days at 00:00 UTC.
#pragma once

#include <optional>
#include <string_view>

#include "server/storage.h"

namespace server {

// The start of the period of this kind that holds `at` (0 for all time).
Micros PeriodStart(Period period, Micros at);

// "all", "week", "day" and back; nullopt for any other text.
std::optional<Period> ParsePeriod(std::string_view text);
std::string_view PeriodName(Period period);

}  // namespace server
