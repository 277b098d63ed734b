#include "engine/backend/sdl/sprite_raster.h"

#include <SDL_image.h>

namespace engine::backend {
namespace {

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

SDL_Surface* RasterizeSvg(std::string_view svg, const SpriteRequest& request) {
  SDL_Surface* surface = LoadSvg(svg, request.askW, request.askH);
  return surface ? FitToBox(surface, request.fitW, request.fitH) : nullptr;
}

}  // namespace engine::backend
