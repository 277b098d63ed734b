#include "engine/backend/web/page_svg.h"

#include <emscripten.h>

namespace {

// The page keeps its pictures in Module.svgArt, by name: an image once loaded, null until then.
// The pictures handed over are loaded a few at a time, each few in a task of its own (making an
// image costs the page about half a millisecond), so that the task handing them over stays
// short. One canvas is drawn on for every rasterization; `willReadFrequently` keeps it in
// memory, where reading it back costs a copy instead of a round trip to the GPU. A page that
// cannot draw or read the canvas (out of memory, a browser that will not read an SVG's pixels
// back) says so once and leaves every later rasterization to the game.
// clang-format off
EM_JS(void, page_svg_decode, (unsigned hi, unsigned lo, const char* svg, int length), {
  if (typeof Image === 'undefined' || typeof Blob === 'undefined') return;
  const art = Module.svgArt || (Module.svgArt = new Map());
  const name = hi + ':' + lo;
  if (art.has(name)) return;
  art.set(name, null);
  const queue = Module.svgArtQueue || (Module.svgArtQueue = []);
  queue.push([name, new Blob([HEAPU8.slice(svg, svg + length)], { type: 'image/svg+xml' })]);
  Module.svgArtDecoding = (Module.svgArtDecoding || 0) + 1;
  if (queue.length > 1) return;
  const decodeSome = () => {
    const until = performance.now() + 4;
    while (queue.length && performance.now() < until) {
      const [name, blob] = queue.shift();
      const url = URL.createObjectURL(blob);
      const image = new Image();
      const settle = (loaded) => {
        if (loaded) art.set(name, image); else art.delete(name);
        URL.revokeObjectURL(url);
        Module.svgArtDecoding--;
      };
      image.onload = () => settle(image.naturalWidth > 0);
      image.onerror = () => settle(false);
      image.src = url;
    }
    if (queue.length) setTimeout(decodeSome, 0);
  };
  setTimeout(decodeSome, 0);
});

EM_JS(int, page_svgs_decoding, (), {
  return Module.svgArtDecoding || 0;
});

EM_JS(int, page_svg_draw, (unsigned hi, unsigned lo, float artW, float artH, float scale, int w,
                           int h, unsigned char* pixels, int pitch), {
  const image = Module.svgArt && Module.svgArt.get(hi + ':' + lo);
  if (!image || Module.svgArtRefused) return 0;
  try {
    let canvas = Module.svgArtCanvas;
    if (!canvas) {
      canvas = Module.svgArtCanvas = document.createElement('canvas');
      Module.svgArtContext = canvas.getContext('2d', { willReadFrequently: true });
    }
    if (canvas.width < w) canvas.width = w;
    if (canvas.height < h) canvas.height = h;
    const context = Module.svgArtContext;
    context.clearRect(0, 0, w, h);
    context.drawImage(image, 0, 0, artW * scale, artH * scale);
    const data = context.getImageData(0, 0, w, h).data;
    for (let row = 0; row < h; ++row)
      HEAPU8.set(data.subarray(row * w * 4, (row + 1) * w * 4), pixels + row * pitch);
    return 1;
  } catch (e) {
    Module.svgArtRefused = true;
    console.log('The page cannot draw the art (' + e + '): the game rasterizes it itself.');
    return 0;
  }
});
// clang-format on

}  // namespace

namespace engine::backend {

void PageSvgDecode(std::uint64_t hash, std::string_view svg) {
  page_svg_decode(static_cast<unsigned>(hash >> 32), static_cast<unsigned>(hash), svg.data(),
                  static_cast<int>(svg.size()));
}

int PageSvgsDecoding() { return page_svgs_decoding(); }

bool PageSvgDraw(std::uint64_t hash, float artW, float artH, float scale, int w, int h,
                 void* pixels, int pitch) {
  return page_svg_draw(static_cast<unsigned>(hash >> 32), static_cast<unsigned>(hash), artW, artH,
                       scale, w, h, static_cast<unsigned char*>(pixels), pitch) != 0;
}

}  // namespace engine::backend
