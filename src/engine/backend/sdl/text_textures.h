// Text laid out with FreeType (and HarfBuzz where the build has it) and drawn glyph by glyph
// from a glyph atlas; the layouts cached until the text, its size, its wrap width or its outline
// change.
//
// Glyphs are white and tinted when drawn, so a colour change or a fade reuses a layout. A layout
// nobody drew for a few hundred frames is dropped; it holds no texture, so laying a text out
// again (a rolling score, a word shown again) costs the shaping only. A label drawn scaled
// (growing or shrinking in an animation) is laid out at its own size and drawn scaled.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/font_size.h"
#include "engine/backend/sdl/glyph_atlas.h"
#include "engine/backend/sdl/string_key.h"
#include "engine/render/color.h"
#include "engine/render/render_target.h"

namespace engine::backend {

// One glyph, as cells of the atlas's pages (which the atlas owns).
struct TextPiece {
  SDL_Texture* face = nullptr;     // null: no face (a glyph too small to leave a pixel)
  SDL_Texture* outline = nullptr;  // drawn behind every face of the block
  SDL_Rect faceCell{};
  SDL_Rect outlineCell{};
  SDL_FRect at{};              // the face, relative to the block's top left
  SDL_FRect outlineAt{};       // the outline, relative to the block's top left
  std::optional<Color> color;  // from a colour tag; nothing: the label's colour
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;
  float outline = 0;
  // What the lines cover as whole renderings, outlines included, relative to the top left.
  Rect extent;
  // Different for every layout the cache makes, also one made in a dropped block's storage: a
  // frame drawing the same blocks draws the same pixels.
  std::uint64_t stamp = 0;
};

// The share of its own size `draw` is drawn at: 1 unless it is plainly scaled.
float TextScale(const TextDraw& draw);
// The top left of `block` drawn for `draw`, `block` scaled by `scale`: aligned across the box,
// centred down it, on whole pixels when unscaled (whole pixels keep glyph edges crisp).
Vec2 TextOrigin(const TextDraw& draw, const TextBlock& block, float scale = 1);
// Whether any of `block` drawn at `origin` and `scale` lands on a target of `screen` pixels. A
// text may overflow its box, so the box alone cannot tell.
bool TextOnScreen(const TextBlock& block, Vec2 origin, Vec2 screen, float scale = 1);

class TextTextures {
 public:
  TextTextures(SDL_Renderer* renderer, std::string fontPath);
  ~TextTextures();
  TextTextures(const TextTextures&) = delete;
  TextTextures& operator=(const TextTextures&) = delete;

  // The laid-out text for a draw; null when there is nothing to show or no font.
  const TextBlock* Get(const TextDraw& draw, std::uint64_t frame);

  // Between frames: drops blocks last drawn before `frame` minus the retention, and the least
  // recently used fonts past the font budget; every block and glyph when the atlas is full.
  void Evict(std::uint64_t frame);
  // Drops every block and the atlas's pages: the renderer lost its textures. Texts drawn from
  // then on are laid out and rasterised again.
  void Reset();

  std::size_t count() const { return blocks_.size(); }
  // Textures made so far: the atlas's pages.
  std::uint64_t texturesMade() const { return atlas_.texturesMade(); }
  const GlyphAtlas& atlas() const { return atlas_; }

  static constexpr std::uint64_t kRetainFrames = 300;

 private:
  struct Layout {
    bool rich;
    int fontPx;
    int outlinePx;
    int wrapWidth;
    int unitMilli;  // pixels per label unit × 1000: size tags depend on it
    TextAlign align;
    std::size_t Hash() const;
    friend bool operator==(const Layout&, const Layout&) = default;
  };
  using Key = StringKey<Layout>;
  struct Entry {
    TextBlock block;
    std::uint64_t lastFrame = 0;
  };
  struct FontEntry {
    std::unique_ptr<FontSize> font;
    std::uint64_t lastUse = 0;
  };

  struct Scratch;
  using Blocks = Key::Map<Entry>;

  // Lays `text` out into `block`, reusing its storage.
  void Build(std::string_view text, const Layout& layout, TextBlock& block);
  // A new entry for `key`, made from the storage of a dropped one where there is one.
  Blocks::iterator Insert(const Key::View& key);
  FontSize* Font(int px);
  // One run's text on one line, at `x`, `top` of its rendering, into the block's pieces.
  void AddRun(FontSize& font, const std::string& text, std::optional<Color> color, int outline,
              float x, float top, TextBlock& block);
  // Drops blocks last drawn before `frame` minus the retention, and fonts past the budget; no
  // glyph, so it may run within a frame.
  void Drop(std::uint64_t frame);
  void DropAll();

  std::string fontPath_;
  std::unique_ptr<FontFile> file_;  // read when the first text is laid out
  bool fontBroken_ = false;
  std::uint64_t fontUses_ = 0;
  std::uint64_t builds_ = 0;
  std::unique_ptr<Scratch> scratch_;
  Blocks blocks_;
  std::vector<Blocks::node_type> spare_;
  std::unordered_map<int, FontEntry> fonts_;  // by pixel size
  GlyphAtlas atlas_;
};

}  // namespace engine::backend
