// Times as the API writes them: ISO-8601 in UTC, "2026-12-24T13:00:00Z", with an optional
// fraction of a second.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "server/storage.h"

namespace server {

// nullopt for anything else: another zone, a missing part, a day the calendar does not have.
std::optional<Micros> ParseUtcTime(std::string_view text);
std::string FormatUtcTime(Micros time);  // the fraction only when there is one
Micros NowMicros();

}  // namespace server
