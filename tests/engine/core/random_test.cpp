// Random: the ends of every range kind, and repeatability from a seed.
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <set>
#include <vector>

namespace engine {
namespace {

// Ample for the integer ranges below, which hold at most five values: the chance of missing a
// given one is 0.8 to the power 2000. Fixed seeds make the outcome repeatable.
constexpr int kDraws = 2000;

// Over many draws a small range shows every value from its lowest to its highest.
TEST(Random, IntegerRangesKeepTheirEnds) {
  struct Case {
    bool inclusive;
    int min;
    int max;
    int lowest;
    int highest;
  };
  // An exclusive range stops at max - 1, so -2 to 2 gives the four values -2 to 1, while the
  // inclusive one gives five. The rows at INT_MIN and INT_MAX catch arithmetic that steps past the
  // type's ends.
  const Case cases[] = {
      {false, 0, 3, 0, 2},
      {false, -2, 2, -2, 1},
      {false, 5, 6, 5, 5},
      {false, 4, 4, 4, 4},  // empty: the minimum
      {false, 7, 3, 7, 7},  // reversed: the minimum
      {false, INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
      {true, 0, 3, 0, 3},
      {true, -2, 2, -2, 2},
      {true, 5, 5, 5, 5},  // a single value
      {true, 7, 3, 7, 7},  // reversed: the minimum
      {true, INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.inclusive ? "inclusive [" : "exclusive [") << c.min
                                    << ", " << c.max << (c.inclusive ? "]" : ")"));
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
      seen.insert(c.inclusive ? random.RangeInclusive(c.min, c.max)
                              : random.RangeExclusive(c.min, c.max));
    }
    EXPECT_EQ(*seen.begin(), c.lowest);
    EXPECT_EQ(*seen.rbegin(), c.highest);
    // The two ends alone would not reveal a gap between them; for -2 to 2 inclusive the set must
    // hold 2 - (-2) + 1 = 5 values.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.highest - c.lowest) + 1) << "every value";
  }
}

TEST(Random, WholeIntRangeDoesNotOverflow) {
  Random random(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 64; ++i) {
    // This range has 2^32 values, a count that fits in neither int nor a 32-bit unsigned.
    int v = random.RangeInclusive(INT_MIN, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, ValueStaysWithinBothEnds) {
  struct Case {
    float min;
    float max;
  };
  // From -FLT_MAX to FLT_MAX, and from -1e38 to 3e38, the width exceeds FLT_MAX, so a plain float
  // max - min would be infinite. Near 1e6 floats are 0.0625 apart, which leaves only nine values
  // in the range and makes rounding past an end likely.
  const Case cases[] = {
      {0, 1},
      {-54.9422874f, 35.1864319f},
      {0.1f, 0.3f},
      {-1, -0.5f},
      {1e6f, 1e6f + 0.5f},
      {-FLT_MAX, FLT_MAX},
      {-1e38f, 3e38f},
      {2, 2},  // a single value
      {3, 1},  // reversed: the minimum
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << "]");
    Random random(11);
    // For a reversed range both bounds become min, so 3 to 1 must yield exactly 3.
    const float top = c.max < c.min ? c.min : c.max;
    for (int i = 0; i < kDraws; ++i) {
      float v = random.Value(c.min, c.max);
      ASSERT_TRUE(std::isfinite(v));
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, top);
    }
  }
}

TEST(Random, SameSeedSameSequence) {
  // Integer and float draws alternate, so the sequence also depends on how much state each kind
  // uses up.
  auto draw = [](std::uint64_t seed) {
    Random random(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(random.RangeExclusive(0, 1000)));
      out.push_back(random.Value(-1, 1));
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));

  Random reseeded(1);
  // Advances the generator first, so the match below shows that Seed drops the old state
  // completely.
  reseeded.RangeInclusive(0, 9);
  reseeded.Seed(42);
  Random fresh(42);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(reseeded.RangeInclusive(0, 1 << 20), fresh.RangeInclusive(0, 1 << 20));
  }
}

}  // namespace
}  // namespace engine
