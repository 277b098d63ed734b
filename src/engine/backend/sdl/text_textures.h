// Text laid out and rendered with SDL_ttf, cached until the text, its size, its wrap width or
// its outline change.
//
// Glyphs are rendered white and tinted when drawn, so a colour change or a fade reuses the
// cached textures. A block nobody drew for a few hundred frames is dropped.
//
// A plain number (a score, a time, a counter rolling every frame) makes no texture of its own:
// its glyphs come from a strip of the digits and the few signs numbers use, rendered once per
// size and outline, and placed where SDL_ttf places them in the whole string. Where the strip
// cannot place them so (kerning moves a glyph), the number is rendered whole like any text.
// A label drawn scaled (growing or shrinking in an animation) is laid out at its own size and
// drawn scaled, so its animation makes no texture either.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/string_key.h"
#include "engine/render/color.h"
#include "engine/render/render_target.h"

namespace engine::backend {

// One run of one line, rendered.
struct TextPiece {
  SDL_Texture* face = nullptr;
  SDL_Texture* outline = nullptr;  // behind the face, larger by the outline width on each side
  SDL_FRect at{};                  // the face, relative to the block's top left
  SDL_FRect outlineAt{};           // the outline, relative to the block's top left
  // The part of the textures shown, for a glyph of a strip (whose textures the strip owns);
  // empty: the whole textures, the piece's own.
  SDL_Rect faceCell{};
  SDL_Rect outlineCell{};
  std::optional<Color> color;  // from a colour tag; nothing: the label's colour

  bool FromStrip() const { return faceCell.w > 0; }
};

struct TextBlock {
  std::vector<TextPiece> pieces;
  float width = 0;
  float height = 0;
  float outline = 0;
  Rect extent;  // what the pieces cover, outlines included, relative to the top left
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
  // recently used fonts past the font budget.
  void Evict(std::uint64_t frame);

  std::size_t count() const { return blocks_.size(); }
  // Textures made so far, for texts and for glyph strips.
  std::uint64_t texturesMade() const { return texturesMade_; }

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
  struct FontKey {
    int px;
    bool bold;
    int outline;
    friend bool operator==(const FontKey&, const FontKey&) = default;
  };
  struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const;
  };
  struct FontEntry {
    TTF_Font* font = nullptr;
    std::uint64_t lastUse = 0;
  };

  struct Strip;
  struct Scratch;
  using Blocks = Key::Map<Entry>;
  using Fonts = std::unordered_map<FontKey, FontEntry, FontKeyHash>;

  // Lays `text` out into `block`, reusing its storage.
  void Build(std::string_view text, const Layout& layout, TextBlock& block);
  // A new entry for `key`, made from the storage of a dropped one where there is one.
  Blocks::iterator Insert(const Key::View& key);
  TTF_Font* Font(int px, bool bold, int outline);
  // The entry for a font just opened, made from the storage of a closed one where there is one.
  Fonts::iterator OpenEntry(const FontKey& key, TTF_Font* font);
  SDL_Texture* Render(TTF_Font* font, const std::string& text);
  SDL_Texture* MakeTexture(SDL_Surface* surface);
  // Lays out a plain number from glyph strips; false when it is not one, or its glyphs do not
  // sit where the whole string would put them.
  bool BuildNumber(std::string_view text, const Layout& layout, TextBlock& block);
  const Strip* StripFor(int px, int outline);
  std::unique_ptr<Strip> MakeStrip(TTF_Font* font);
  static void MeasureKerning(TTF_Font* font, Strip& strip);
  static void Free(TextBlock& block);

  SDL_Renderer* renderer_;
  std::string fontPath_;
  bool ttfStarted_ = false;
  bool fontBroken_ = false;
  std::uint64_t fontUses_ = 0;
  std::uint64_t builds_ = 0;
  std::uint64_t texturesMade_ = 0;
  std::unique_ptr<Scratch> scratch_;
  Blocks blocks_;
  std::vector<Blocks::node_type> spare_;
  Fonts fonts_;
  std::vector<Fonts::node_type> spareFonts_;
  // Kept for the target's life, within a bound: blocks hold their textures.
  std::unordered_map<FontKey, std::unique_ptr<Strip>, FontKeyHash> strips_;
};

}  // namespace engine::backend
