// Answers of top-list reads kept for a moment: a score report in this process drops them all
// at once, and each lives at most `life`, which bounds how stale a list can be when another
// server process on the same database took the report.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

namespace server {

class TopCache {
 public:
  using Clock = std::chrono::steady_clock;

  explicit TopCache(Clock::duration life) : life_(life) {}

  // Take the generation before reading the storage and hand it to Keep with the answer, so an
  // answer read across a report is never kept as current.
  std::uint64_t Generation() const;
  std::optional<std::string> Find(const std::string& key, Clock::time_point now) const;
  void Keep(const std::string& key, std::string body, std::uint64_t generation,
            Clock::time_point now);
  void Invalidate();  // after every score report

 private:
  struct Answer {
    std::string body;
    std::uint64_t generation = 0;
    Clock::time_point expires;
  };

  Clock::duration life_;
  mutable std::shared_mutex guard_;
  std::uint64_t generation_ = 0;
  std::unordered_map<std::string, Answer> answers_;
};

}  // namespace server
