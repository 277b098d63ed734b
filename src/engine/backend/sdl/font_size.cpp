#include "engine/backend/sdl/font_size.h"

#include <SDL.h>

#include <algorithm>

#ifdef FROSTING_HARFBUZZ
#include <hb-ft.h>
#include <hb.h>
#endif

namespace engine::backend {
namespace {

// Hinted as the text renderer always hinted: FreeType's default hinter, normal target.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;

int Floor(long x26) { return static_cast<int>((x26 & -64) / 64); }
int Ceil(long x26) { return Floor(x26 + 63); }

std::string FreeTypeError(const char* what, FT_Error error) {
  const char* text = FT_Error_String(error);
  return std::string(what) + " (" + (text ? text : "FreeType error " + std::to_string(error)) + ")";
}

// A Unicode character map, which FreeType does not always pick by itself.
void UseUnicode(FT_Face face) {
  for (int i = 0; i < face->num_charmaps; ++i) {
    const FT_CharMap map = face->charmaps[i];
    if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
        (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
      FT_Set_Charmap(face, map);
      return;
    }
  }
}

#ifndef FROSTING_HARFBUZZ
// The next character of `text` from `at`, which it moves past it; U+FFFD for a broken sequence.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(at++);
  if (first < 0x80) return first;
  int more = first >= 0xF0 ? 3 : first >= 0xE0 ? 2 : first >= 0xC0 ? 1 : -1;
  if (more < 0 || first >= 0xF8) return U'\uFFFD';
  char32_t c = first & (0x3F >> more);
  for (; more > 0; --more) {
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (byte(at++) & 0x3F);
  }
  return c;
}
#endif

}  // namespace

std::unique_ptr<FontFile> FontFile::Open(const std::string& path, std::string& why) {
  std::unique_ptr<FontFile> file(new FontFile);
  std::size_t size = 0;
  void* data = SDL_LoadFile(path.c_str(), &size);
  if (!data) {
    why = std::string("cannot read ") + path + ": " + SDL_GetError();
    return nullptr;
  }
  const auto* begin = static_cast<const unsigned char*>(data);
  file->bytes_.assign(begin, begin + size);
  SDL_free(data);
  if (FT_Error error = FT_Init_FreeType(&file->library_)) {
    why = FreeTypeError("cannot start FreeType", error);
    return nullptr;
  }
  // A face opened here says whether the file is a font at all, before any text asks for one.
  FT_Face face = nullptr;
  if (FT_Error error = FT_New_Memory_Face(file->library_, file->bytes_.data(),
                                          static_cast<FT_Long>(size), 0, &face)) {
    why = FreeTypeError((path + " is no font").c_str(), error);
    return nullptr;
  }
  const bool scalable = FT_IS_SCALABLE(face);
  FT_Done_Face(face);
  if (!scalable) {
    why = path + " has no outlines to draw at any size";
    return nullptr;
  }
  return file;
}

FontFile::~FontFile() {
  if (library_) FT_Done_FreeType(library_);
}

std::unique_ptr<FontSize> FontSize::Open(const FontFile& file, int px, std::string& why) {
  std::unique_ptr<FontSize> size(new FontSize);
  size->px_ = px;
  if (FT_Error error =
          FT_New_Memory_Face(file.library(), file.bytes().data(),
                             static_cast<FT_Long>(file.bytes().size()), 0, &size->face_)) {
    why = FreeTypeError("cannot open the font", error);
    return nullptr;
  }
  FT_Face face = size->face_;
  UseUnicode(face);
  if (FT_Error error = FT_Set_Char_Size(face, 0, px * 64, 0, 0)) {
    why = FreeTypeError(("cannot size the font at " + std::to_string(px) + " px").c_str(), error);
    return nullptr;
  }
  const FT_Fixed scale = face->size->metrics.y_scale;
  size->ascent_ = Ceil(FT_MulFix(face->ascender, scale));
  size->height_ = Ceil(FT_MulFix(face->ascender - face->descender, scale));
  size->lineSkip_ = Ceil(FT_MulFix(face->height, scale));
#ifdef FROSTING_HARFBUZZ
  size->hbFont_ = hb_ft_font_create(face, nullptr);
  // HarfBuzz reads advances unhinted unless told, which would set glyphs apart from their
  // hinted bitmaps.
  hb_ft_font_set_load_flags(size->hbFont_, kLoadFlags);
  size->hbBuffer_ = hb_buffer_create();
  if (!hb_buffer_allocation_successful(size->hbBuffer_)) {
    why = "cannot make a shaping buffer";
    return nullptr;
  }
#endif
  return size;
}

FontSize::~FontSize() {
#ifdef FROSTING_HARFBUZZ
  if (hbBuffer_) hb_buffer_destroy(hbBuffer_);
  if (hbFont_) hb_font_destroy(hbFont_);
#endif
  if (face_) FT_Done_Face(face_);
}

const FontSize::Metrics* FontSize::MetricsOf(unsigned index) {
  auto it = metrics_.find(index);
  if (it != metrics_.end()) return &it->second;
  if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return nullptr;
  const FT_GlyphSlot slot = face_->glyph;
  Metrics m{slot->bitmap_left,
            slot->bitmap_top,
            static_cast<int>(slot->bitmap.width),
            static_cast<int>(slot->bitmap.rows),
            static_cast<int>(slot->metrics.horiAdvance),
            static_cast<int>(slot->lsb_delta),
            static_cast<int>(slot->rsb_delta)};
  if (m.left == 0 && m.top == 0 && m.width == 0 && m.rows == 0) {
    // An outline FreeType left unmeasured: its box from the glyph's metrics.
    const FT_Glyph_Metrics& g = slot->metrics;
    m.left = Floor(g.horiBearingX);
    m.width = Ceil(g.horiBearingX + g.width) - m.left;
    m.top = Floor(g.horiBearingY);
    m.rows = Ceil(g.height);
  }
  return &metrics_.emplace(index, m).first->second;
}

#ifdef FROSTING_HARFBUZZ
// HarfBuzz's positions, kerning included, in 26.6 and not rounded: a kerned pair may sit a
// fraction of a pixel apart, each glyph then drawn on the pixel below its pen.
bool FontSize::Shape(std::string_view text) {
  pens_.clear();
  hb_buffer_reset(hbBuffer_);
  hb_buffer_set_direction(hbBuffer_, HB_DIRECTION_LTR);
  hb_buffer_set_script(hbBuffer_, HB_SCRIPT_UNKNOWN);
  const int length = static_cast<int>(text.size());
  hb_buffer_add_utf8(hbBuffer_, text.data(), length, 0, length);
  hb_shape(hbFont_, hbBuffer_, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(hbBuffer_, &count);
  const hb_glyph_position_t* at = hb_buffer_get_glyph_positions(hbBuffer_, &count);
  long x = 0, y = 0;
  for (unsigned g = 0; g < count; ++g) {
    pens_.push_back({info[g].codepoint, x + at[g].x_offset,
                     y + static_cast<long>(ascent_) * 64 - at[g].y_offset});
    x += at[g].x_advance;
    y += at[g].y_advance;
  }
  pens_.push_back({0, x, 0});  // where the pen ends
  return true;
}
#else
// FreeType's kerning of each pair, with the hinter's side-bearing changes, each pen rounded to
// a whole pixel.
bool FontSize::Shape(std::string_view text) {
  pens_.clear();
  const bool kerning = FT_HAS_KERNING(face_);
  long x = 0, advance = 0, previousDelta = 0;
  unsigned previous = 0;
  bool first = true;
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = NextCharacter(text, at);
    if (c == U'\uFEFF' || c == U'\uFFFE') continue;
    const unsigned index = FT_Get_Char_Index(face_, c);
    const Metrics* m = MetricsOf(index);
    if (!m) return false;
    x += advance;
    advance = m->advance;
    if (kerning) {
      FT_Vector delta{};
      if (previous && index) FT_Get_Kerning(face_, previous, index, FT_KERNING_UNFITTED, &delta);
      x += delta.x;
      previous = index;
    }
    if (!first) {
      if (previousDelta - m->lsbDelta > 32) x -= 64;
      if (previousDelta - m->lsbDelta < -31) x += 64;
    }
    first = false;
    previousDelta = m->rsbDelta;
    x = (x + 32) & -64;
    pens_.push_back({index, x, static_cast<long>(ascent_) * 64});
  }
  pens_.push_back({0, x + advance, 0});
  return true;
}
#endif

bool FontSize::Lay(std::string_view text, Line& line) {
  line.glyphs.clear();
  line.width = line.height = 0;
  if (!Shape(text)) return false;
  int minX = 0, maxX = 0, minY = 0, maxY = height_;
  for (std::size_t i = 0; i + 1 < pens_.size(); ++i) {
    const Metrics* m = MetricsOf(pens_[i].index);
    if (!m) return false;
    const int x = Floor(pens_[i].x) + m->left, y = Floor(pens_[i].y) - m->top;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + m->width);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y + m->rows);
  }
  maxX = std::max(maxX, Floor(pens_.back().x));
  // The rendering starts where no glyph reaches left of it or above it.
  const int left = -minX, top = -minY;
  for (std::size_t i = 0; i + 1 < pens_.size(); ++i)
    line.glyphs.push_back({pens_[i].index, left + Floor(pens_[i].x), top + Floor(pens_[i].y)});
  line.width = maxX - minX;
  line.height = maxY - minY;
  return true;
}

int FontSize::Width(std::string_view text) {
  if (text.empty() || !Lay(text, scratch_)) return 0;
  return scratch_.width;
}

}  // namespace engine::backend
