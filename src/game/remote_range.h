// Where a remotely delivered tuning value must lie to be taken, set by the designer: beyond it a
// value would stop or fling the belt, hide the cakes from the drops or make every cake fake.
#pragma once

struct RemoteRange {
  float min = 0;
  float max = 0;
  bool Contains(double value) const { return value >= min && value <= max; }  // false for NaN
};

struct RemoteRanges {
  RemoteRange remoteSpeed, remoteColliderSize, remoteFakeProbMax, remoteSpecialProbMax;
};
