// Frame time as the game sees it; written only by the frame loop (engine::Tick).
#pragma once

#include <cstdint>

namespace engine {

// The one step of the game's clock in every build: a window shows the frames of real time, but
// the game always moves in these, so that a run plays out the same wherever it is played.
inline constexpr float kFixedStep = 1.0f / 60.0f;

struct Time {
  float deltaTime = 0;  // seconds since the previous frame
  double time = 0;      // seconds since the scene started, summed frame by frame
  std::int64_t frameCount = 0;
};

}  // namespace engine
