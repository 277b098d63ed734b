// Glyph bitmaps rasterised once per font size, outline and glyph into a few large textures, so
// a text that changes every frame (a rolling score, a growing label) or shows for the first time
// makes no texture: it is drawn as one quad a glyph.
//
// Glyphs are white, their coverage in alpha, and tinted when drawn, as whole texts were. The
// pages are bounded: when a glyph finds no room in the last page allowed, the atlas says it is
// full and its owner clears it between frames, keeping the pages' textures for the glyphs drawn
// next (the game's texts take a small part of one page; only a flood of sizes fills them all).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_size.h"

namespace engine::backend {

struct AtlasGlyph {
  SDL_Texture* page = nullptr;  // null: the glyph draws nothing (a space)
  SDL_Rect cell{};
  int left = 0;  // the bitmap's left from the pen
  int top = 0;   // its top above the baseline
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(SDL_Renderer* renderer);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Glyph `index` of `font`, stroked `outline` pixels wide (0: its face), rasterised on first
  // use. Null when it cannot be had: FreeType fails, it is larger than a page, or the pages are
  // full (then `full()`).
  const AtlasGlyph* Get(FontSize& font, unsigned index, int outline);
  bool full() const { return full_; }
  // Forgets every glyph, keeping the pages for new ones. Only between frames: texts laid out
  // hold cells of the pages.
  void Clear();
  // Forgets every glyph and destroys the pages (the renderer lost its textures).
  void Reset();

  std::size_t pages() const { return pages_.size(); }
  // Page textures made so far.
  std::uint64_t texturesMade() const { return texturesMade_; }

  static constexpr int kPageSize = 1024;
  static constexpr std::size_t kMaxPages = 4;  // 4 MiB of texture each

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    SDL_Texture* texture = nullptr;
    std::vector<Shelf> shelves;
    int top = 0;  // below the last shelf
  };
  struct Bitmap {
    int width = 0, rows = 0, left = 0, top = 0;
  };

  bool Rasterise(FontSize& font, unsigned index, int outline, Bitmap& bitmap);
  // Room for a cell of `w` × `h` pixels with its margin; false when the pages are full.
  bool Place(int w, int h, Page*& page, SDL_Point& at);
  bool Upload(const Page& page, SDL_Point at, const Bitmap& bitmap);

  SDL_Renderer* renderer_;
  int pageSize_ = kPageSize;
  std::vector<Page> pages_;
  std::unordered_map<std::uint64_t, AtlasGlyph> glyphs_;
  std::vector<std::uint8_t> coverage_;  // the glyph being rasterised, one byte a pixel
  std::vector<Uint32> upload_;
  bool full_ = false;
  bool warnedTooLarge_ = false;
  std::uint64_t texturesMade_ = 0;
};

}  // namespace engine::backend
