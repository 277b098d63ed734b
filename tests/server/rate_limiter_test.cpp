// The per-client allowance: a burst up to the limit, then one request per share of a minute.
#include "server/rate_limiter.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(RateLimiter, ABurstPassesThenTheClientWaitsForItsNextShare) {
  server::RateLimiter limiter(6);  // one request every 10 s once the burst is spent
  const auto start = server::RateLimiter::Clock::time_point{} + 1h;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limiter.Take("a", start), 0) << i;
  EXPECT_EQ(limiter.Take("a", start), 10);
  EXPECT_EQ(limiter.Take("a", start + 4s), 6) << "a refused request spends nothing";
  EXPECT_EQ(limiter.Take("b", start), 0) << "another client has its own allowance";
  EXPECT_EQ(limiter.Take("a", start + 10s), 0);
  EXPECT_EQ(limiter.Take("a", start + 10s), 10);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limiter.Take("a", start + 10min), 0) << i;
  EXPECT_GT(limiter.Take("a", start + 10min), 0) << "an idle minute refills no more than the limit";
}

}  // namespace
