/*
 * Fills a transparent last column and row from their neighbours when the rest of a 32-bit surface
 * is opaque. It returns whether that area was opaque, and false with the pixels untouched if the
 * format does not fit or locking fails.
 */
#include "engine/backend/sdl/opaque_edge.h"

namespace engine::backend {
namespace {

Uint32* Row(SDL_Surface* surface, int y) {
  // The pitch counts bytes and may include padding, so the offset is added before the cast to
  // pixels.
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// Every pixel of the first `w` × `h` is opaque.
bool OpaqueWithin(SDL_Surface* surface, int w, int h) {
  const Uint32 mask = surface->format->Amask;
  for (int y = 0; y < h; ++y) {
    const Uint32* row = Row(surface, y);
    for (int x = 0; x < w; ++x) {
      if ((row[x] & mask) != mask) return false;
    }
  }
  return true;
}

}  // namespace

bool FillOpaqueEdge(SDL_Surface* surface) {
  if (surface->format->BytesPerPixel != 4 || surface->format->Amask == 0) return false;
  const int w = surface->w, h = surface->h;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // A surface one pixel wide or high has no neighbour to copy from, so all of it must be opaque.
  const bool opaque =
      w >= 2 && h >= 2 ? OpaqueWithin(surface, w - 1, h - 1) : OpaqueWithin(surface, w, h);
  if (opaque && w >= 2 && h >= 2) {
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; y < h - 1; ++y) {
      Uint32* row = Row(surface, y);
      if ((row[w - 1] & mask) != mask) row[w - 1] = row[w - 2];
    }
    // The row comes after the column so that the corner copies a pixel already filled.
    Uint32* last = Row(surface, h - 1);
    const Uint32* above = Row(surface, h - 2);
    for (int x = 0; x < w; ++x) {
      if ((last[x] & mask) != mask) last[x] = above[x];
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

}  // namespace engine::backend
