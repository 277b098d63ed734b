// One rasterization of an SVG sprite: the request that names it, and the pixels it makes. The
// frame's own rasterizations and those made ahead of their first draw go through here alike, so
// a sprite rasterized ahead is the very picture its draw would have made.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/math.h"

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

// A sprite's picture as its file holds it.
struct SvgArt {
  std::string svg;
  std::uint64_t hash = 0;  // of the file's bytes: the disk cache's and the page's name for it
  Vec2 size;  // as its root element declares it (width and height, else the view box); or 0 × 0

  // Null when `text` is not an SVG file.
  static std::optional<SvgArt> Read(std::string text);
  // Width / height; 0 when the art declares no size.
  float aspect() const { return size.y > 0 ? size.x / size.y : 0; }
};

// The art rasterized for `request`; null when it cannot be (SDL_image's error says why). The
// caller frees it.
SDL_Surface* RasterizeSvg(const SvgArt& art, const SpriteRequest& request);

// In the browser, the page's own rasterizer draws the art once the page has decoded it (see
// PageSvgDecode): this hands `art` over for that. Elsewhere both do nothing.
void PrepareSvg(const SvgArt& art);
// Whether art handed over is still being decoded.
bool PreparingSvgs();

}  // namespace engine::backend
