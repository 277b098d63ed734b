// Filling the edge the rasterizer leaves partly covered on art that is opaque everywhere else.
#include "engine/backend/sdl/opaque_edge.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/pixels.h"

namespace engine::backend {
namespace {

struct Dot {
  int x, y;
  Uint8 alpha;
};

struct EdgeCase {
  const char* name;
  std::vector<Dot> dots;  // on a 4 × 3 surface of opaque grey, alphas set before filling
  bool opaque;
  std::vector<Dot> after;  // alphas expected afterwards
};

Uint8* PixelAt(SDL_Surface* s, int x, int y) {
  return static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

TEST(FillOpaqueEdge, FillsTheLastRowAndColumnOfOpaqueArtOnly) {
  const EdgeCase cases[] = {
      {"opaque already", {}, true, {{3, 2, 255}}},
      {"last column partly covered", {{3, 0, 250}, {3, 1, 0}}, true, {{3, 0, 255}, {3, 1, 255}}},
      {"last row partly covered", {{0, 2, 214}, {3, 2, 100}}, true, {{0, 2, 255}, {3, 2, 255}}},
      {"a hole inside", {{1, 1, 0}, {3, 2, 100}}, false, {{1, 1, 0}, {3, 2, 100}}},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::Pixels pixels = testing::Pixels::Blank(4, 3);
    SDL_Surface* s = pixels.surface();
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        Uint8* p = PixelAt(s, x, y);
        p[0] = p[1] = p[2] = static_cast<Uint8>(40 * x + y);
        p[3] = 255;
      }
    for (const Dot& d : c.dots) PixelAt(s, d.x, d.y)[3] = d.alpha;
    EXPECT_EQ(FillOpaqueEdge(s), c.opaque);
    for (const Dot& d : c.after) EXPECT_EQ(PixelAt(s, d.x, d.y)[3], d.alpha) << d.x << "," << d.y;
    if (!c.opaque) continue;
    // A filled pixel takes the colour of its neighbour: above in the last row, left in the rest
    // of the last column.
    for (const Dot& d : c.dots) {
      const Uint8* inside = d.y == 2 ? PixelAt(s, d.x, 1) : PixelAt(s, 2, d.y);
      EXPECT_EQ(PixelAt(s, d.x, d.y)[0], inside[0]) << d.x << "," << d.y;
    }
  }
}

}  // namespace
}  // namespace engine::backend
