/*
 * Gives tied neighbours one rank and the others their board position: offset 10, firstRank 9 and
 * scores 50, 50, 40 give 9, 9, 13.
 */
#include "server/board_ranks.h"

namespace server {

void RankEntries(std::vector<BoardEntry>& entries, std::int64_t offset, std::int64_t firstRank) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const bool tie = i > 0 && entries[i].score == entries[i - 1].score;
    entries[i].rank = i == 0 ? firstRank
                      : tie  ? entries[i - 1].rank
                             : offset + static_cast<std::int64_t>(i) + 1;
  }
}

}  // namespace server
