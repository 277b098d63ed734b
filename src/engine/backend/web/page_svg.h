// The page's own SVG rasterizer. The browser draws the game's art many times faster than
// SDL_image's rasterizer compiled to WebAssembly (the menu's background at 810 × 1440: about
// 8 ms against 100), and a picture that large in one call is otherwise a long task the page
// cannot break. The page loads each picture once as an image, in tasks of its own; after that a
// rasterization is one synchronous draw onto a canvas and a read of its pixels.
//
// Where the page has no images (node, which runs the tests) nothing is decoded and every draw
// is refused, so the caller rasterizes as it would without.
#pragma once

#include <cstdint>
#include <string_view>

namespace engine::backend {

// Hands `svg` to the page to decode, named by `hash`; returns at once.
void PageSvgDecode(std::uint64_t hash, std::string_view svg);

// How many pictures handed over are not loaded yet (one that failed no longer counts).
int PageSvgsDecoding();

// The picture named `hash`, its declared size `artW` × `artH` scaled by `scale` from the top left
// corner, drawn into `pixels` (`w` × `h`, RGBA bytes, `pitch` bytes a row, straight alpha, as
// SDL_image gives them). False, leaving `pixels` as they were, when the page has not loaded it or
// cannot draw it.
bool PageSvgDraw(std::uint64_t hash, float artW, float artH, float scale, int w, int h,
                 void* pixels, int pitch);

}  // namespace engine::backend
