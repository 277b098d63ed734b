// Frame time as the game sees it; written only by the frame loop (engine::Tick).
#pragma once

#include <cstdint>

namespace engine {

struct Time {
  float deltaTime = 0;  // seconds since the previous frame
  double time = 0;      // seconds since the scene started, summed frame by frame
  std::int64_t frameCount = 0;
};

}  // namespace engine
