// The game's font at one pixel size, read with FreeType and placed as the text renderer placed
// whole strings before texts came from a glyph atlas (SDL_ttf 2.20's rules): hinted glyphs,
// HarfBuzz's positions where the build has HarfBuzz, FreeType's kerning where it does not (the
// browser's), each glyph's bitmap on the whole pixel below its pen.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#ifdef FROSTING_HARFBUZZ
struct hb_font_t;
struct hb_buffer_t;
#endif

namespace engine::backend {

// The font file, read once, and the FreeType library its sizes are opened with.
class FontFile {
 public:
  // Null with `why` when the file cannot be read or is no font.
  static std::unique_ptr<FontFile> Open(const std::string& path, std::string& why);
  ~FontFile();
  FontFile(const FontFile&) = delete;
  FontFile& operator=(const FontFile&) = delete;

  FT_Library library() const { return library_; }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  FontFile() = default;
  FT_Library library_ = nullptr;
  std::vector<unsigned char> bytes_;
};

// Where one glyph of a line goes: its pen, in whole pixels from the line's top left as the
// line's rendering would hold it (the rendering's left and top margins included).
struct LineGlyph {
  unsigned index = 0;
  int penX = 0;
  int penY = 0;  // the baseline
};

// A line laid out: its glyphs, and the size of the rendering of the whole line, without outline.
struct Line {
  std::vector<LineGlyph> glyphs;
  int width = 0;  // 0: nothing to draw (no glyph reaches past the pen's start)
  int height = 0;
};

class FontSize {
 public:
  // Null with `why` when the size cannot be set.
  static std::unique_ptr<FontSize> Open(const FontFile& file, int px, std::string& why);
  ~FontSize();
  FontSize(const FontSize&) = delete;
  FontSize& operator=(const FontSize&) = delete;

  int px() const { return px_; }
  int ascent() const { return ascent_; }
  int height() const { return height_; }  // ascent to descent
  int lineSkip() const { return lineSkip_; }
  FT_Face face() const { return face_; }

  // Lays out UTF-8 `text` on one line into `line`, reusing its storage; false when FreeType
  // fails on a glyph.
  bool Lay(std::string_view text, Line& line);
  // The width `Lay` gives `text`.
  int Width(std::string_view text);

 private:
  struct Metrics {
    int left = 0, top = 0, width = 0, rows = 0;  // the unoutlined bitmap's box from the pen
    int advance = 0;                             // 26.6
    int lsbDelta = 0, rsbDelta = 0;              // 26.6, the hinter's side-bearing changes
  };
  // A pen position in 26.6 before the line's margins.
  struct Pen {
    unsigned index;
    long x, y;
  };
  FontSize() = default;
  const Metrics* MetricsOf(unsigned index);
  bool Shape(std::string_view text);

  int px_ = 0;
  FT_Face face_ = nullptr;
  int ascent_ = 0, height_ = 0, lineSkip_ = 0;
  std::unordered_map<unsigned, Metrics> metrics_;
  std::vector<Pen> pens_;  // the last shaped text's
  Line scratch_;           // for Width
#ifdef FROSTING_HARFBUZZ
  hb_font_t* hbFont_ = nullptr;
  hb_buffer_t* hbBuffer_ = nullptr;
#endif
};

}  // namespace engine::backend
