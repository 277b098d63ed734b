// The rules a back end holds a run's seed to when it credits the run, the same for every one.
#pragma once

#include <optional>
#include <string>

#include "server/storage.h"

namespace server {

// Why the stored ticket (none: unknown) does not let `player` credit a run of `seed` at `now`.
std::optional<std::string> TicketRefusal(const std::optional<SeedTicket>& stored, bool used,
                                         PlayerId player, std::uint64_t seed, Micros now);
inline constexpr const char* kSeedUsed = "the seed was used already";

}  // namespace server
