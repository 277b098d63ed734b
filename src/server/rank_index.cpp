#include "server/rank_index.h"

#include <limits>

namespace server {

void RankIndex::Set(const StoredScore& entry) {
  auto [slot, added] = byPlayer_.try_emplace(entry.player, entry);
  if (!added) {
    order_.erase(KeyOf(slot->second));
    slot->second = entry;
  }
  order_.insert(KeyOf(entry));
}

void RankIndex::Raise(const StoredScore& entry) {
  const auto found = byPlayer_.find(entry.player);
  if (found == byPlayer_.end() || found->second.score < entry.score) Set(entry);
}

void RankIndex::Remove(PlayerId player) {
  const auto found = byPlayer_.find(player);
  if (found == byPlayer_.end()) return;
  order_.erase(KeyOf(found->second));
  byPlayer_.erase(found);
}

std::optional<StoredScore> RankIndex::Find(PlayerId player) const {
  const auto found = byPlayer_.find(player);
  if (found == byPlayer_.end()) return std::nullopt;
  return found->second;
}

std::int64_t RankIndex::RankOf(std::int64_t score) const {
  // Everything strictly higher sorts before the first key of this score.
  const Key first{-score, std::numeric_limits<Micros>::min(), std::numeric_limits<PlayerId>::min()};
  return 1 + static_cast<std::int64_t>(order_.order_of_key(first));
}

std::optional<std::size_t> RankIndex::PositionOf(PlayerId player) const {
  const auto found = byPlayer_.find(player);
  if (found == byPlayer_.end()) return std::nullopt;
  return order_.order_of_key(KeyOf(found->second));
}

std::vector<StoredScore> RankIndex::Stretch(std::size_t first, std::size_t count) const {
  std::vector<StoredScore> entries;
  for (auto it = order_.find_by_order(first); it != order_.end() && entries.size() < count; ++it) {
    const auto& [negated, reached, player] = *it;
    entries.push_back({player, -negated, reached});
  }
  return entries;
}

}  // namespace server
