// One board period in memory, in board order (score descending, then the time it was reached,
// then the player), with the position of any entry and the entry at any position in O(log N):
// an order-statistic tree (libstdc++'s policy-based red-black tree with subtree sizes). The
// database stays the truth; this is what ranks and stretches of the board are counted on.
#pragma once

#include <cstdint>
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "server/storage.h"

namespace server {

class RankIndex {
 public:
  // Sets the player's entry to this score and time, whatever it held.
  void Set(const StoredScore& entry);
  // Keeps the higher of the player's entry and this one (an equal score keeps its time).
  void Raise(const StoredScore& entry);
  void Remove(PlayerId player);

  std::size_t Size() const { return byPlayer_.size(); }
  std::optional<StoredScore> Find(PlayerId player) const;
  // 1 + the number of entries with a strictly higher score.
  std::int64_t RankOf(std::int64_t score) const;
  // The 0-based position of the player's entry in board order.
  std::optional<std::size_t> PositionOf(PlayerId player) const;
  // Up to `count` entries from position `first` on, in board order.
  std::vector<StoredScore> Stretch(std::size_t first, std::size_t count) const;

 private:
  // Score negated, so that the tree's ascending order is the board's.
  using Key = std::tuple<std::int64_t, Micros, PlayerId>;
  static Key KeyOf(const StoredScore& entry) { return {-entry.score, entry.reached, entry.player}; }
  using Tree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                __gnu_pbds::tree_order_statistics_node_update>;
  Tree order_;
  std::unordered_map<PlayerId, StoredScore> byPlayer_;
};

}  // namespace server
