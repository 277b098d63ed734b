// Art that paints its whole view box opaque comes out of the rasterizer with its last row or
// column partly covered where the scaled box ends inside a pixel, or empty where the loader
// rounded a side up. That edge is filled from its neighbour, so such a texture is opaque through
// and through: it hides whatever it is drawn over, and a renderer may skip what lies beneath.
#pragma once

#include <SDL.h>

namespace engine::backend {

// True when every pixel of the 32-bit `surface` is opaque, after filling the last row and column
// of otherwise opaque art from their neighbours; false (and untouched) when the art is not.
bool FillOpaqueEdge(SDL_Surface* surface);

}  // namespace engine::backend
