#include "server/run_credit.h"

namespace server {

std::optional<std::string> TicketRefusal(const std::optional<SeedTicket>& stored, bool used,
                                         PlayerId player, std::uint64_t seed, Micros now) {
  if (!stored) return "no such seed ticket";
  if (stored->player != player) return "the seed was handed to another player";
  if (stored->seed != seed) return "the seed is not the ticket's";
  if (used) return kSeedUsed;
  if (stored->expires <= now) return "the seed has expired";
  return std::nullopt;
}

std::optional<std::string> OrderRefusal(std::int64_t start, std::int64_t verified) {
  if (start >= verified) return std::nullopt;
  return "the run is out of order: it starts from " + std::to_string(start) +
         ", below the verified total " + std::to_string(verified);
}

}  // namespace server
