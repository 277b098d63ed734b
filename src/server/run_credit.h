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

// Why a run that starts from `start` cannot follow runs that left a verified total of
// `verified`: it was played before them (or replays an old one). The game's total only rises,
// so an honest run never starts below what counted. A progress reset on the device cannot be
// told from an old run here; its runs count again once the game's total passes the verified one.
std::optional<std::string> OrderRefusal(std::int64_t start, std::int64_t verified);

}  // namespace server
