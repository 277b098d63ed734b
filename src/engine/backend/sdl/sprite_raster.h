// One rasterization of an SVG sprite: the request that names it, and the pixels it makes. The
// frame's own rasterizations and those made ahead of their first draw go through here alike, so
// a sprite rasterized ahead is the very picture its draw would have made.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string_view>

namespace engine::backend {

// How far art may overshoot its box, on either side, before that side is scaled down to it:
// squash-and-stretch animations stay within it, so they draw the texture of the upright size
// instead of rasterizing one per squash.
inline constexpr float kSpriteSlack = 1.75f;

// The side given to the rasterizer (the other 0), and the sides to scale an overshooting
// result down to (0: kept as it comes).
struct SpriteRequest {
  int askW;
  int askH;
  int fitW;
  int fitH;
  friend bool operator==(const SpriteRequest&, const SpriteRequest&) = default;
};

// Where a rasterization lives in the disk cache: the whole request names it; a side scaled
// down to the box is not checked on reading.
struct SpriteEntryName {
  std::uint64_t hash;
  int keptW;
  int keptH;
};
SpriteEntryName EntryName(std::uint64_t contentHash, const SpriteRequest& request);

// The SVG rasterized for `request`; null when it cannot be (SDL_image's error says why). The
// caller frees it.
SDL_Surface* RasterizeSvg(std::string_view svg, const SpriteRequest& request);

}  // namespace engine::backend
