// A picture by asset path (an SVG under assets/sprites/) and its design size in pixels.
#pragma once

#include <string>

#include "engine/base/math.h"

namespace engine {

struct Sprite {
  std::string path;          // e.g. "ui/button_round.svg"; empty draws a plain colour box
  Vec2 pixelSize{100, 100};  // size at which the art was drawn; world sprites use 100 px per unit

  bool empty() const { return path.empty(); }
};

}  // namespace engine
