#include "engine/backend/sdl/glyph_atlas.h"

#include <ft2build.h>
#include FT_GLYPH_H
#include FT_STROKER_H

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL;
// Transparent pixels around every cell, so a label drawn scaled (filtered) takes in nothing of
// its neighbours.
constexpr int kMargin = 1;
constexpr Uint32 kClear = 0x00ffffffu;  // white, so a filtered edge fades to white, not to grey

std::uint64_t GlyphKey(int px, int outline, unsigned index) {
  return (static_cast<std::uint64_t>(px) << 48) | (static_cast<std::uint64_t>(outline) << 32) |
         index;
}

// FreeType's bitmap as one byte of coverage a pixel.
void Copy(const FT_Bitmap& from, std::vector<std::uint8_t>& to) {
  const int w = static_cast<int>(from.width), rows = static_cast<int>(from.rows);
  to.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(rows), 0);
  for (int y = 0; y < rows; ++y) {
    const unsigned char* row = from.buffer + static_cast<std::ptrdiff_t>(y) * from.pitch;
    std::uint8_t* out = to.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 0; x < w; ++x) {
      if (from.pixel_mode == FT_PIXEL_MODE_MONO)
        out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
      else
        out[x] = row[x];
    }
  }
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0)
    pageSize_ = std::min({kPageSize, info.max_texture_width, info.max_texture_height});
}

GlyphAtlas::~GlyphAtlas() { Reset(); }

void GlyphAtlas::Clear() {
  glyphs_.clear();
  for (Page& page : pages_) {
    page.shelves.clear();
    page.top = 0;
  }
  full_ = false;
}

void GlyphAtlas::Reset() {
  Clear();
  for (Page& page : pages_) SDL_DestroyTexture(page.texture);
  pages_.clear();
}

const AtlasGlyph* GlyphAtlas::Get(FontSize& font, unsigned index, int outline) {
  const std::uint64_t key = GlyphKey(font.px(), outline, index);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  if (full_) return nullptr;
  Bitmap bitmap;
  if (!Rasterise(font, index, outline, bitmap)) return nullptr;
  AtlasGlyph glyph{nullptr, {}, bitmap.left, bitmap.top};
  if (bitmap.width > 0 && bitmap.rows > 0) {
    Page* page = nullptr;
    SDL_Point at{};
    if (bitmap.width + 2 * kMargin > pageSize_ || bitmap.rows + 2 * kMargin > pageSize_) {
      if (!warnedTooLarge_)
        Log("render", "a glyph of " + std::to_string(font.px()) +
                          " px is larger than a glyph page and is not drawn");
      warnedTooLarge_ = true;
      return nullptr;
    }
    if (!Place(bitmap.width, bitmap.rows, page, at)) return nullptr;
    if (!Upload(*page, at, bitmap)) return nullptr;
    glyph.page = page->texture;
    glyph.cell = {at.x + kMargin, at.y + kMargin, bitmap.width, bitmap.rows};
  }
  return &glyphs_.emplace(key, glyph).first->second;
}

// As the text renderer drew every glyph: hinted, anti-aliased, an outline stroked round about
// the glyph's own outline and filled whole (the face is drawn over it).
bool GlyphAtlas::Rasterise(FontSize& font, unsigned index, int outline, Bitmap& bitmap) {
  FT_Face face = font.face();
  if (FT_Load_Glyph(face, index, kLoadFlags) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (outline > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(slot, &glyph) != 0) return false;
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(slot->library, &stroker) != 0) {
      FT_Done_Glyph(glyph);
      return false;
    }
    FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph_Stroke(&glyph, stroker, 1);
    FT_Stroker_Done(stroker);
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
      FT_Done_Glyph(glyph);
      return false;
    }
    const auto* drawn = reinterpret_cast<FT_BitmapGlyph>(glyph);
    bitmap = {static_cast<int>(drawn->bitmap.width), static_cast<int>(drawn->bitmap.rows),
              drawn->left, drawn->top};
    Copy(drawn->bitmap, coverage_);
    FT_Done_Glyph(glyph);
    return true;
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
  bitmap = {static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
            slot->bitmap_left, slot->bitmap_top};
  Copy(slot->bitmap, coverage_);
  return true;
}

// Shelves across each page, a cell put on the first shelf of its height or a little taller
// that has room, else on a new shelf, else on a new page.
bool GlyphAtlas::Place(int w, int h, Page*& page, SDL_Point& at) {
  w += 2 * kMargin;
  h += 2 * kMargin;
  for (Page& p : pages_) {
    for (Shelf& shelf : p.shelves) {
      if (shelf.height < h || shelf.height > h + h / 4 + 2 || shelf.x + w > pageSize_) continue;
      page = &p, at = {shelf.x, shelf.y};
      shelf.x += w;
      return true;
    }
  }
  for (Page& p : pages_) {
    if (p.top + h > pageSize_) continue;
    p.shelves.push_back({p.top, h, w});
    page = &p, at = {0, p.top};
    p.top += h;
    return true;
  }
  if (pages_.size() >= kMaxPages) {
    full_ = true;
    return false;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
  if (!texture) {
    Log("render", std::string("cannot make a glyph page: ") + SDL_GetError());
    return false;
  }
  ++texturesMade_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  pages_.push_back({texture, {{0, h, w}}, h});
  page = &pages_.back(), at = {0, 0};
  return true;
}

bool GlyphAtlas::Upload(const Page& page, SDL_Point at, const Bitmap& bitmap) {
  const int w = bitmap.width + 2 * kMargin, h = bitmap.rows + 2 * kMargin;
  upload_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), kClear);
  for (int y = 0; y < bitmap.rows; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint8_t a = coverage_[static_cast<std::size_t>(y * bitmap.width + x)];
      upload_[static_cast<std::size_t>((y + kMargin) * w + x + kMargin)] =
          kClear | (static_cast<Uint32>(a) << 24);
    }
  }
  const SDL_Rect rect{at.x, at.y, w, h};
  if (SDL_UpdateTexture(page.texture, &rect, upload_.data(), w * 4) != 0) {
    Log("render", std::string("cannot fill a glyph page: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine::backend
