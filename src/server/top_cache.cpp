/*
 * Keeps answer bodies by key, each stamped with the generation it was read in; Invalidate just
 * advances the counter, so older entries stay in the map but stop matching.
 */
#include "server/top_cache.h"

#include <mutex>

namespace server {
namespace {

constexpr std::size_t kMostAnswers = 1024;  // boards x periods x limits, with room to spare

}  // namespace

std::uint64_t TopCache::Generation() const {
  std::shared_lock lock(guard_);
  return generation_;
}

std::optional<std::string> TopCache::Find(const std::string& key, Clock::time_point now) const {
  std::shared_lock lock(guard_);
  const auto found = answers_.find(key);
  if (found == answers_.end() || found->second.generation != generation_ ||
      now >= found->second.expires) {
    return std::nullopt;
  }
  return found->second.body;
}

void TopCache::Keep(const std::string& key, std::string body, std::uint64_t generation,
                    Clock::time_point now) {
  std::unique_lock lock(guard_);
  // A report came in after the caller took its generation, so this body may predate it.
  if (generation != generation_) return;
  // Dropping everything also frees entries of past generations.
  if (answers_.size() >= kMostAnswers) answers_.clear();
  answers_[key] = {std::move(body), generation, now + life_};
}

void TopCache::Invalidate() {
  std::unique_lock lock(guard_);
  ++generation_;
}

}  // namespace server
