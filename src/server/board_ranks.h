// Ranks of a stretch of a board read in board order, for every back end alike.
#pragma once

#include <cstdint>
#include <vector>

#include "server/storage.h"

namespace server {

// `entries` start at position `offset` (0-based) of the board and the first of them has rank
// `firstRank`; the others tie with the one before or rank by their position.
void RankEntries(std::vector<BoardEntry>& entries, std::int64_t offset, std::int64_t firstRank);

}  // namespace server
