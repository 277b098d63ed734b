#include "engine/backend/sdl/sprite_raster.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/backend/sdl/sprite_disk_cache.h"

#ifdef __EMSCRIPTEN__
#include "engine/backend/web/page_svg.h"
#endif

namespace engine::backend {
namespace {

// The value of an attribute of the root element; empty when it has none.
std::string Attribute(std::string_view root, std::string_view name) {
  std::string key(" ");
  key.append(name).append("=\"");
  std::size_t start = root.find(key);
  if (start == std::string_view::npos) return {};
  start += key.size();
  return std::string(root.substr(start, root.find('"', start) - start));
}

// Reads `count` numbers (a length in user units, "96" or "96px", or a view box's four); false
// when the text is anything else.
bool Numbers(std::string text, float* values, int count) {
  std::replace(text.begin(), text.end(), ',', ' ');
  const char* cursor = text.c_str();
  for (int i = 0; i < count; ++i) {
    char* end = nullptr;
    values[i] = std::strtof(cursor, &end);
    if (end == cursor) return false;
    cursor = end;
  }
  std::string_view rest(cursor);
  return rest.empty() || rest == "px";
}

// The size the rasterizer gives the art: its width and height, else its view box; 0 × 0 when
// it declares neither. Known before rasterizing, its proportions let one pass cover the drawn
// box.
Vec2 DeclaredSize(std::string_view root) {
  float w = 0, h = 0, box[4] = {};
  if (Numbers(Attribute(root, "width"), &w, 1) && Numbers(Attribute(root, "height"), &h, 1) &&
      w > 0 && h > 0)
    return {w, h};
  if (Numbers(Attribute(root, "viewBox"), box, 4) && box[2] > 0 && box[3] > 0)
    return {box[2], box[3]};
  return {};
}

SDL_Surface* LoadSvg(std::string_view svg, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  if (!rw) return nullptr;
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
  SDL_RWclose(rw);
  if (surface && (surface->w <= 0 || surface->h <= 0)) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return surface;
}

// The art as the page's rasterizer draws it, where it has decoded it: sized and placed as
// SDL_image sizes and places it, so that the two draw the same picture.
#ifdef __EMSCRIPTEN__
SDL_Surface* DrawnByPage(const SvgArt& art, int w, int h) {
  if (!(art.size.x > 0 && art.size.y > 0) || (w <= 0 && h <= 0)) return nullptr;
  const float scaleW = static_cast<float>(w) / art.size.x;
  const float scaleH = static_cast<float>(h) / art.size.y;
  const float scale = w <= 0 ? scaleH : h <= 0 ? scaleW : std::min(scaleW, scaleH);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
      0, static_cast<int>(std::ceil(art.size.x * scale)),
      static_cast<int>(std::ceil(art.size.y * scale)), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface && PageSvgDraw(art.hash, art.size.x, art.size.y, scale, surface->w, surface->h,
                             surface->pixels, surface->pitch))
    return surface;
  SDL_FreeSurface(surface);
  return nullptr;
}
#else
SDL_Surface* DrawnByPage(const SvgArt&, int, int) { return nullptr; }
#endif

// Art stretched into a box of other proportions covers it with pixels the box never shows at
// that density (a square panel drawn a quarter as high): the side that overshoots is scaled down
// to the box's, as the renderer's linear filter would have sampled it. A side given as 0 stays as
// it is.
SDL_Surface* FitToBox(SDL_Surface* surface, int w, int h) {
  int fitW =
      w && surface->w > static_cast<int>(static_cast<float>(w) * kSpriteSlack) ? w : surface->w;
  int fitH =
      h && surface->h > static_cast<int>(static_cast<float>(h) * kSpriteSlack) ? h : surface->h;
  if (fitW == surface->w && fitH == surface->h) return surface;
  SDL_Surface* fitted = SDL_CreateRGBSurfaceWithFormat(0, fitW, fitH, 32, surface->format->format);
  if (!fitted || SDL_SoftStretchLinear(surface, nullptr, fitted, nullptr) != 0) {
    SDL_FreeSurface(fitted);
    return surface;
  }
  SDL_FreeSurface(surface);
  return fitted;
}

}  // namespace

SpriteEntryName EntryName(std::uint64_t contentHash, const SpriteRequest& request) {
  std::uint64_t hash = contentHash;
  for (int side : {request.askW, request.askH, request.fitW, request.fitH})
    hash = (hash ^ static_cast<std::uint64_t>(side + 1)) * std::uint64_t{0x100000001b3};
  return {hash, request.fitW ? 0 : request.askW, request.fitH ? 0 : request.askH};
}

std::optional<SvgArt> SvgArt::Read(std::string text) {
  // Checked here because the loader leaks what it parsed from a file that is not an SVG.
  const std::size_t root = text.find("<svg");
  if (root == std::string::npos) return std::nullopt;
  const Vec2 size = DeclaredSize(std::string_view(text).substr(root, text.find('>', root) - root));
  const std::uint64_t hash = SpriteDiskCache::ContentHash(text);
  return SvgArt{std::move(text), hash, size};
}

SDL_Surface* RasterizeSvg(const SvgArt& art, const SpriteRequest& request) {
  SDL_Surface* surface = DrawnByPage(art, request.askW, request.askH);
  if (!surface) surface = LoadSvg(art.svg, request.askW, request.askH);
  return surface ? FitToBox(surface, request.fitW, request.fitH) : nullptr;
}

#ifdef __EMSCRIPTEN__

void PrepareSvg(const SvgArt& art) { PageSvgDecode(art.hash, art.svg); }

bool PreparingSvgs() { return PageSvgsDecoding() > 0; }

#else

void PrepareSvg(const SvgArt&) {}

bool PreparingSvgs() { return false; }

#endif

}  // namespace engine::backend
