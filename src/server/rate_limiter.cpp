#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace server {
namespace {

constexpr std::size_t kForgetAbove = 4096;  // clients a shard holds before full buckets go

}  // namespace

RateLimiter::RateLimiter(int perMinute) : perMinute_(perMinute) {}

std::int64_t RateLimiter::Take(const std::string& client, Clock::time_point now) {
  Shard& shard = shards_[std::hash<std::string>{}(client) % std::size(shards_)];
  std::lock_guard lock(shard.guard);
  if (shard.buckets.size() > kForgetAbove) Forget(shard, now);
  auto [slot, added] = shard.buckets.try_emplace(client, Bucket{perMinute_, now});
  Bucket& bucket = slot->second;
  const double minutes = std::chrono::duration<double, std::ratio<60>>(now - bucket.last).count();
  bucket.tokens = std::min(perMinute_, bucket.tokens + minutes * perMinute_);
  bucket.last = now;
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    return 0;
  }
  return static_cast<std::int64_t>(std::ceil((1 - bucket.tokens) * 60 / perMinute_));
}

// A client whose bucket has refilled is the same as one never seen.
void RateLimiter::Forget(Shard& shard, Clock::time_point now) {
  std::erase_if(shard.buckets, [&](const auto& entry) {
    return now - entry.second.last >= std::chrono::minutes(1);
  });
}

}  // namespace server
