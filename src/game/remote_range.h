// Where a remotely delivered tuning value must lie to be taken, set by the designer: beyond it a
// value would stop or fling the belt, hide the cakes from the drops or make every cake fake.
// The game-services server weighs the values it hands out with this same rule.
#pragma once

#include <cmath>
#include <limits>

struct RemoteRange {
  float min = 0;
  float max = 0;
  bool Contains(double value) const { return value >= min && value <= max; }  // false for NaN
  // A number of a tuning document for a key the game reads as a float: rounded to a float first,
  // as the game takes it, so that 0.2 meets a bound of 0.2 (both 0.2f rather than 0.2 against
  // 0.2000000030); a number beyond every float is no value the game can take.
  bool ContainsAsFloat(double number) const {
    if (!(std::abs(number) <= std::numeric_limits<float>::max())) return false;
    return Contains(static_cast<float>(number));
  }
};

struct RemoteRanges {
  RemoteRange remoteSpeed, remoteColliderSize, remoteFakeProbMax, remoteSpecialProbMax;
};
