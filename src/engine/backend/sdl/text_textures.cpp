#include "engine/backend/sdl/text_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/log.h"
#include "engine/ui/rich_text.h"

namespace engine::backend {
namespace {

constexpr std::size_t kMaxBlocks = 1024;
constexpr std::size_t kMaxFonts = 32;
constexpr int kMaxFontPx = 1024;
// Entries made at start with room for a short label in one piece. A rolling score shows a new
// text a frame, so the cache's working set keeps reaching new highs long into a run.
constexpr std::size_t kReadyBlocks = 256;
constexpr std::size_t kReadyText = 24;
constexpr std::size_t kReadyPieces = 2;
// What numbers are written with; a text of anything else is rendered whole.
constexpr std::string_view kStripGlyphs = "0123456789+-:.,/%";
constexpr std::size_t kMaxStrips = 32;
constexpr std::size_t kMaxNumberGlyphs = 24;
constexpr int kCellGap = 2;  // transparent columns between cells, so a scaled cell takes in none
// Scales this close to 1 are 1: a label at rest is drawn as rendered.
constexpr float kScaleEpsilon = 1e-3f;

// A run's text on one line. A block's segments come line by line.
struct Segment {
  std::size_t line;
  std::size_t run;
  std::string text;
  float width = 0;
};

struct StyledRun {
  const ui::TextRun* run = nullptr;
  TTF_Font* font = nullptr;
  TTF_Font* outlineFont = nullptr;
};

float TextWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

void Append(std::vector<Segment>& segments, std::size_t line, std::size_t run,
            std::string_view text) {
  if (segments.empty() || segments.back().line != line || segments.back().run != run)
    segments.push_back({line, run, {}, 0});
  segments.back().text.append(text);
}

void TrimTrailingSpaces(std::vector<Segment>& segments, std::size_t line) {
  while (!segments.empty() && segments.back().line == line) {
    std::string& text = segments.back().text;
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) break;
    segments.pop_back();
  }
}

// Greedy word wrap across runs: a word that does not fit starts a new line, unless the line is
// empty (a word wider than the box overflows rather than being cut). Returns the line count.
std::size_t WrapLines(const std::vector<StyledRun>& runs, float wrapWidth, std::string& token,
                      std::vector<Segment>& segments) {
  segments.clear();
  std::size_t line = 0;
  float lineWidth = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    std::string_view text = runs[r].run->text;
    std::size_t pos = 0;
    while (pos < text.size()) {
      if (text[pos] == '\n') {
        TrimTrailingSpaces(segments, line++);
        lineWidth = 0;
        ++pos;
        continue;
      }
      bool space = text[pos] == ' ';
      std::size_t end = space ? text.find_first_not_of(' ', pos) : text.find_first_of(" \n", pos);
      if (end == std::string_view::npos) end = text.size();
      token.assign(text.substr(pos, end - pos));
      if (token.back() == '\r') token.pop_back();
      float width = TextWidth(runs[r].font, token);
      if (!space && lineWidth > 0 && lineWidth + width > wrapWidth) {
        TrimTrailingSpaces(segments, line++);
        lineWidth = 0;
      }
      Append(segments, line, r, token);
      lineWidth += width;
      pos = end;
    }
  }
  TrimTrailingSpaces(segments, line);
  return line + 1;
}

float AlignedX(TextAlign align, const Rect& box, float width) {
  switch (align) {
    case TextAlign::Left:
      return box.x;
    case TextAlign::Center:
      return box.x + (box.w - width) / 2;
    case TextAlign::Right:
      return box.x + box.w - width;
  }
  return box.x;
}

// What a piece covers in its block: the face, or the outline behind it where larger.
Rect PieceExtent(const TextPiece& piece) {
  Rect face{piece.at.x, piece.at.y, piece.at.w, piece.at.h};
  if (!piece.outline) return face;
  const SDL_FRect& o = piece.outlineAt;
  return face.Union({o.x, o.y, o.w, o.h});
}

void AddPiece(TextBlock& block, const TextPiece& piece) {
  Rect covered = PieceExtent(piece);
  block.extent = block.pieces.empty() ? covered : block.extent.Union(covered);
  block.pieces.push_back(piece);
}

float AlignOffset(TextAlign align, float space) {
  switch (align) {
    case TextAlign::Left:
      return 0;
    case TextAlign::Center:
      return std::round(space / 2);
    case TextAlign::Right:
      return space;
  }
  return 0;
}

}  // namespace

// What laying out a block works in, kept between blocks so that a changed text reuses it.
struct TextTextures::Scratch {
  std::vector<ui::TextRun> parsed;
  std::vector<StyledRun> runs;
  std::vector<Segment> segments;
  std::vector<float> lineWidths;
  std::string token;
};

// The glyphs of kStripGlyphs rendered one by one into one texture, each with where its pen
// starts in its cell and how far it moves the pen.
struct TextTextures::Strip {
  struct Glyph {
    SDL_Rect cell{};
    int pen = 0;      // the pen's start, from the cell's left
    int left = 0;     // the glyph's left edge from the pen (SDL_ttf's minx)
    int right = 0;    // its right edge from the pen (SDL_ttf's maxx)
    int advance = 0;  // whole pixels: the fonts are hinted
  };
  SDL_Texture* texture = nullptr;
  std::array<Glyph, kStripGlyphs.size()> glyphs{};
  // Whole pixels the font's kerning moves the second of two glyphs by (its digits are
  // proportional and kerned: "7" pulls in what follows it).
  std::array<std::array<int, kStripGlyphs.size()>, kStripGlyphs.size()> kerning{};
  int height = 0;
  Strip() = default;
  Strip(const Strip&) = delete;
  Strip& operator=(const Strip&) = delete;
  ~Strip() {
    if (texture) SDL_DestroyTexture(texture);
  }
};

namespace {

// Where SDL_ttf puts each glyph of `text` in its rendering: the pen moves by whole advances
// (hinted fonts) and by each pair's kerning, the line starts where no glyph reaches left
// of the texture. Returns the texture's width, which must be SDL_ttf's own for the placing to
// hold.
template <typename Strip, typename Place>
int PlaceGlyphs(const Strip& strip, std::string_view text, Place&& place) {
  auto walk = [&](auto&& at) {
    int pen = 0;
    std::size_t previous = kStripGlyphs.size();
    for (char c : text) {
      const std::size_t i = kStripGlyphs.find(c);
      if (previous < kStripGlyphs.size()) pen += strip.kerning[previous][i];
      at(strip.glyphs[i], pen);
      pen += strip.glyphs[i].advance;
      previous = i;
    }
    return pen;
  };
  int minx = 0, maxx = 0;
  const int end = walk([&](const auto& g, int pen) {
    minx = std::min(minx, pen + g.left);
    maxx = std::max(maxx, pen + g.right);
  });
  maxx = std::max(maxx, end);
  walk([&](const auto& g, int pen) { place(g, -minx + pen - g.pen); });
  return maxx - minx;
}

}  // namespace

float TextScale(const TextDraw& draw) {
  float s = draw.scale;
  if (!(s > 0) || !std::isfinite(s) || std::abs(s - 1) < kScaleEpsilon) return 1;
  return s;
}

Vec2 TextOrigin(const TextDraw& draw, const TextBlock& block, float scale) {
  Vec2 at{AlignedX(draw.align, draw.box, block.width * scale),
          draw.box.y + (draw.box.h - block.height * scale) / 2};
  if (scale != 1) return at;
  return {std::round(at.x), std::round(at.y)};
}

bool TextOnScreen(const TextBlock& block, Vec2 origin, Vec2 screen, float scale) {
  const Rect& e = block.extent;
  Rect drawn{origin.x + e.x * scale, origin.y + e.y * scale, e.w * scale, e.h * scale};
  return drawn.Overlaps({0, 0, screen.x, screen.y});
}

std::size_t TextTextures::Layout::Hash() const {
  std::size_t h = static_cast<std::size_t>(fontPx) * 131 + static_cast<std::size_t>(outlinePx);
  h = Mix(h, static_cast<std::size_t>(wrapWidth) * 8 + static_cast<std::size_t>(align) * 2 +
                 (rich ? 1 : 0));
  return Mix(h, static_cast<std::size_t>(unitMilli));
}

std::size_t TextTextures::FontKeyHash::operator()(const FontKey& k) const {
  return static_cast<std::size_t>(k.px) * 257 + static_cast<std::size_t>(k.outline) * 2 +
         (k.bold ? 1 : 0);
}

TextTextures::TextTextures(SDL_Renderer* renderer, std::string fontPath)
    : renderer_(renderer), fontPath_(std::move(fontPath)), scratch_(std::make_unique<Scratch>()) {
  // Room for as many spare entries as the bound allows, so sparing one never grows the list.
  spare_.reserve(kMaxBlocks);
  spareFonts_.reserve(kMaxFonts);
  blocks_.reserve(kReadyBlocks);
  for (std::size_t i = 0; i < kReadyBlocks; ++i) {
    Blocks::node_type node =
        blocks_.extract(blocks_.emplace(Key::Owned(Key::View{{}, {}}), Entry{}).first);
    node.key().text.reserve(kReadyText);
    node.mapped().block.pieces.reserve(kReadyPieces);
    spare_.push_back(std::move(node));
  }
  // A frame may open fonts past the budget before Evict closes them: room for as many again.
  fonts_.reserve(2 * kMaxFonts);
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) {
    Log("render", std::string("cannot start the font renderer: ") + TTF_GetError());
    fontBroken_ = true;
  }
}

TextTextures::~TextTextures() {
  for (auto& [key, entry] : blocks_) Free(entry.block);
  strips_.clear();
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  // TTF_Init and TTF_Quit count: another target's fonts stay usable.
  if (ttfStarted_) TTF_Quit();
}

void TextTextures::Free(TextBlock& block) {
  for (TextPiece& piece : block.pieces) {
    if (piece.FromStrip()) continue;
    SDL_DestroyTexture(piece.face);
    if (piece.outline) SDL_DestroyTexture(piece.outline);
  }
  block.pieces.clear();
}

const TextBlock* TextTextures::Get(const TextDraw& draw, std::uint64_t frame) {
  if (fontBroken_ || draw.text.empty()) return nullptr;
  // A scaled label is laid out at its own size: every step of its animation draws the same.
  const float scale = TextScale(draw);
  int fontPx = std::clamp(static_cast<int>(std::lround(draw.fontSize / scale)), 1, kMaxFontPx);
  float outline = draw.outlineWidth / scale;
  int outlinePx = outline > 0 ? std::max(1, static_cast<int>(std::lround(outline))) : 0;
  const Key::View key{
      draw.text,
      {draw.rich, fontPx, outlinePx, std::max(1, static_cast<int>(std::lround(draw.box.w / scale))),
       draw.rich ? static_cast<int>(std::lround(draw.pixelsPerUnit / scale * 1000)) : 0,
       draw.align}};
  auto it = blocks_.find(key);
  if (it == blocks_.end()) {
    if (blocks_.size() >= kMaxBlocks) Evict(frame + kRetainFrames);
    it = Insert(key);
    Build(key.text, key.fields, it->second.block);
    if (fontBroken_) return nullptr;
  }
  it->second.lastFrame = frame;
  return it->second.block.pieces.empty() ? nullptr : &it->second.block;
}

TextTextures::Blocks::iterator TextTextures::Insert(const Key::View& key) {
  if (spare_.empty()) return blocks_.emplace(Key::Owned(key), Entry{}).first;
  // The spare with the least room that still holds the text, so that the roomy ones are left
  // for long texts (whose pieces are many, too); the roomiest when none holds it.
  auto roomier = [](const Blocks::node_type& a, const Blocks::node_type& b) {
    return a.key().text.capacity() < b.key().text.capacity();
  };
  auto fits = [&](const Blocks::node_type& n) {
    return n.key().text.capacity() >= key.text.size();
  };
  auto pick = std::max_element(spare_.begin(), spare_.end(), roomier);
  for (auto it = spare_.begin(); it != spare_.end(); ++it)
    if (fits(*it) && roomier(*it, *pick)) pick = it;
  std::iter_swap(pick, std::prev(spare_.end()));
  Blocks::node_type node = std::move(spare_.back());
  spare_.pop_back();
  node.key().text.assign(key.text);
  node.key().fields = key.fields;
  return blocks_.insert(std::move(node)).position;
}

void TextTextures::Evict(std::uint64_t frame) {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->second.lastFrame + kRetainFrames >= frame) {
      ++it;
      continue;
    }
    Free(it->second.block);
    auto next = std::next(it);
    Blocks::node_type node = blocks_.extract(it);
    // Kept for the storage of new entries, within the bound on the entries themselves.
    if (blocks_.size() + spare_.size() < kMaxBlocks) spare_.push_back(std::move(node));
    it = next;
  }
  // Fonts close only here, never while a block being built holds them.
  while (fonts_.size() > kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    // Kept for the next font opened, which a text growing in an animation asks for every frame.
    auto node = fonts_.extract(oldest);
    if (spareFonts_.size() < kMaxFonts) spareFonts_.push_back(std::move(node));
  }
}

TTF_Font* TextTextures::Font(int px, bool bold, int outline) {
  FontKey key{px, bold, outline};
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), px);
    if (!font) {
      Log("render",
          "cannot open font " + fontPath_ + " (" + TTF_GetError() + "), texts are not drawn");
      fontBroken_ = true;
      return nullptr;
    }
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    it = OpenEntry(key, font);
  }
  it->second.lastUse = ++fontUses_;
  return it->second.font;
}

TextTextures::Fonts::iterator TextTextures::OpenEntry(const FontKey& key, TTF_Font* font) {
  if (spareFonts_.empty()) return fonts_.emplace(key, FontEntry{font, 0}).first;
  Fonts::node_type node = std::move(spareFonts_.back());
  spareFonts_.pop_back();
  node.key() = key;
  node.mapped() = FontEntry{font, 0};
  return fonts_.insert(std::move(node)).position;
}

SDL_Texture* TextTextures::Render(TTF_Font* font, const std::string& text) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = MakeTexture(surface);
  SDL_FreeSurface(surface);
  return texture;
}

SDL_Texture* TextTextures::MakeTexture(SDL_Surface* surface) {
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  if (!texture) return nullptr;
  ++texturesMade_;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

std::unique_ptr<TextTextures::Strip> TextTextures::MakeStrip(TTF_Font* font) {
  auto strip = std::make_unique<Strip>();
  std::array<SDL_Surface*, kStripGlyphs.size()> cells{};
  auto freeCells = [&] {
    for (SDL_Surface* cell : cells) SDL_FreeSurface(cell);
  };
  int width = 0;
  for (std::size_t i = 0; i < kStripGlyphs.size(); ++i) {
    const char text[2] = {kStripGlyphs[i], 0};
    Strip::Glyph& g = strip->glyphs[i];
    int miny = 0, maxy = 0;
    cells[i] = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    if (!cells[i] ||
        TTF_GlyphMetrics32(font, static_cast<Uint32>(text[0]), &g.left, &g.right, &miny, &maxy,
                           &g.advance) != 0 ||
        (i > 0 && cells[i]->h != strip->height)) {
      freeCells();  // a glyph missing or standing out of the line: numbers are rendered whole
      return nullptr;
    }
    strip->height = cells[i]->h;
    g.pen = std::max(0, -g.left);
    g.cell = {width, 0, cells[i]->w, cells[i]->h};
    width += cells[i]->w + kCellGap;
  }
  MeasureKerning(font, *strip);
  SDL_Surface* sheet =
      SDL_CreateRGBSurfaceWithFormat(0, width, strip->height, 32, cells[0]->format->format);
  if (sheet) {
    SDL_FillRect(sheet, nullptr, 0);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      SDL_SetSurfaceBlendMode(cells[i], SDL_BLENDMODE_NONE);
      SDL_Rect at = strip->glyphs[i].cell;
      SDL_BlitSurface(cells[i], nullptr, sheet, &at);
    }
    strip->texture = MakeTexture(sheet);
    SDL_FreeSurface(sheet);
  }
  freeCells();
  if (!strip->texture) return nullptr;
  return strip;
}

// Each pair's kerning, from the width SDL_ttf gives the pair against the width its glyphs
// take unkerned.
void TextTextures::MeasureKerning(TTF_Font* font, Strip& strip) {
  char pair[3] = {0, 0, 0};
  for (std::size_t a = 0; a < kStripGlyphs.size(); ++a) {
    for (std::size_t b = 0; b < kStripGlyphs.size(); ++b) {
      pair[0] = kStripGlyphs[a], pair[1] = kStripGlyphs[b];
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, pair, &w, &h) != 0) continue;
      strip.kerning[a][b] = 0;
      strip.kerning[a][b] = w - PlaceGlyphs(strip, pair, [](const Strip::Glyph&, int) {});
    }
  }
}

const TextTextures::Strip* TextTextures::StripFor(int px, int outline) {
  FontKey key{px, false, outline};
  auto it = strips_.find(key);
  if (it != strips_.end()) return it->second.get();
  if (strips_.size() >= kMaxStrips) return nullptr;
  TTF_Font* font = Font(px, false, outline);
  if (!font) return nullptr;
  // Kept even when null: a font whose glyphs do not line up is not tried again.
  return strips_.emplace(key, MakeStrip(font)).first->second.get();
}

bool TextTextures::BuildNumber(std::string_view text, const Layout& layout, TextBlock& block) {
  if (text.size() > kMaxNumberGlyphs ||
      text.find_first_not_of(kStripGlyphs) != std::string_view::npos)
    return false;
  TTF_Font* face = Font(layout.fontPx, false, 0);
  TTF_Font* outline = layout.outlinePx > 0 ? Font(layout.fontPx, false, layout.outlinePx) : nullptr;
  if (!face || (layout.outlinePx > 0 && !outline)) return false;
  const Strip* faces = StripFor(layout.fontPx, 0);
  const Strip* outlines = outline ? StripFor(layout.fontPx, layout.outlinePx) : nullptr;
  if (!faces || (outline && !outlines)) return false;
  // The width SDL_ttf gives the whole string says whether the strip places its glyphs alike.
  scratch_->token.assign(text);
  int faceWidth = 0, outlineWidth = 0, h = 0;
  if (TTF_SizeUTF8(face, scratch_->token.c_str(), &faceWidth, &h) != 0) return false;
  if (outline && TTF_SizeUTF8(outline, scratch_->token.c_str(), &outlineWidth, &h) != 0)
    return false;
  block.pieces.resize(text.size());
  std::size_t i = 0;
  int placed = PlaceGlyphs(*faces, text, [&](const Strip::Glyph& g, int x) {
    TextPiece& piece = block.pieces[i++];
    piece = {};
    piece.face = faces->texture;
    piece.faceCell = g.cell;
    piece.at = {static_cast<float>(x), 0, static_cast<float>(g.cell.w),
                static_cast<float>(g.cell.h)};
  });
  if (placed != faceWidth) return false;
  if (outline) {
    // SDL_ttf draws each glyph's outline where its face is, wider by the outline on each side.
    const int o = layout.outlinePx;
    if (outlineWidth != faceWidth + 2 * o) return false;
    for (std::size_t k = 0; k < text.size(); ++k) {
      TextPiece& piece = block.pieces[k];
      const SDL_Rect& cell = outlines->glyphs[kStripGlyphs.find(text[k])].cell;
      if (cell.w != piece.faceCell.w + 2 * o) return false;
      piece.outline = outlines->texture;
      piece.outlineCell = cell;
      piece.outlineAt = {piece.at.x - static_cast<float>(o), piece.at.y - static_cast<float>(o),
                         static_cast<float>(cell.w), static_cast<float>(cell.h)};
    }
  }
  std::vector<TextPiece>& pieces = block.pieces;
  block.outline = static_cast<float>(layout.outlinePx);
  block.width = static_cast<float>(faceWidth);
  block.height = static_cast<float>(TTF_FontHeight(face));
  block.extent = PieceExtent(pieces[0]);
  for (const TextPiece& piece : pieces) block.extent = block.extent.Union(PieceExtent(piece));
  return true;
}

void TextTextures::Build(std::string_view text, const Layout& layout, TextBlock& block) {
  block.pieces.clear();
  block.width = block.height = block.outline = 0;
  block.extent = {};
  block.stamp = ++builds_;
  if (BuildNumber(text, layout, block)) return;
  block.pieces.clear();
  if (fontBroken_) return;
  Scratch& scratch = *scratch_;
  std::vector<ui::TextRun>& parsed = scratch.parsed;
  if (layout.rich) {
    float unitsPerPixel =
        layout.unitMilli > 0 ? 1000.0f / static_cast<float>(layout.unitMilli) : 1.0f;
    ui::ParseRichText(text, static_cast<float>(layout.fontPx) * unitsPerPixel, parsed);
  } else {
    parsed.resize(1);
    parsed[0].text.assign(text);
    parsed[0].color.reset();
    parsed[0].sizeScale = 1;
    parsed[0].bold = false;
  }
  std::vector<StyledRun>& runs = scratch.runs;
  runs.clear();
  for (const ui::TextRun& run : parsed) {
    float px = std::round(static_cast<float>(layout.fontPx) * run.sizeScale);
    int size = std::clamp(static_cast<int>(px), 1, kMaxFontPx);
    StyledRun styled{&run, Font(size, run.bold, 0), nullptr};
    if (layout.outlinePx > 0) styled.outlineFont = Font(size, run.bold, layout.outlinePx);
    if (fontBroken_) return;
    runs.push_back(styled);
  }
  TTF_Font* baseFont = Font(layout.fontPx, false, 0);
  if (fontBroken_) return;

  std::vector<Segment>& segments = scratch.segments;
  std::size_t lineCount =
      WrapLines(runs, static_cast<float>(layout.wrapWidth), scratch.token, segments);
  std::vector<float>& lineWidths = scratch.lineWidths;
  lineWidths.assign(lineCount, 0);
  block.outline = static_cast<float>(layout.outlinePx);
  for (Segment& s : segments) lineWidths[s.line] += s.width = TextWidth(runs[s.run].font, s.text);
  for (float width : lineWidths) block.width = std::max(block.width, width);
  float top = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < lineCount; ++i) {
    std::size_t end = first;
    while (end < segments.size() && segments[end].line == i) ++end;
    std::span<const Segment> line(segments.data() + first, end - first);
    first = end;
    int ascent = TTF_FontAscent(baseFont), height = TTF_FontHeight(baseFont);
    int skip = TTF_FontLineSkip(baseFont);
    if (!line.empty()) ascent = height = skip = 0;
    for (const Segment& s : line) {
      ascent = std::max(ascent, TTF_FontAscent(runs[s.run].font));
      height = std::max(height, TTF_FontHeight(runs[s.run].font));
      skip = std::max(skip, TTF_FontLineSkip(runs[s.run].font));
    }
    float x = AlignOffset(layout.align, block.width - lineWidths[i]);
    for (const Segment& s : line) {
      const StyledRun& run = runs[s.run];
      if (s.text.find_first_not_of(' ') != std::string::npos) {
        TextPiece piece;
        piece.face = Render(run.font, s.text);
        piece.outline = run.outlineFont ? Render(run.outlineFont, s.text) : nullptr;
        int w = 0, h = 0;
        if (piece.face) SDL_QueryTexture(piece.face, nullptr, nullptr, &w, &h);
        piece.at = {x, top + static_cast<float>(ascent - TTF_FontAscent(run.font)),
                    static_cast<float>(w), static_cast<float>(h)};
        if (piece.outline) {
          SDL_QueryTexture(piece.outline, nullptr, nullptr, &w, &h);
          piece.outlineAt = {piece.at.x - block.outline, piece.at.y - block.outline,
                             static_cast<float>(w), static_cast<float>(h)};
        }
        piece.color = run.run->color;
        if (piece.face) AddPiece(block, piece);
      }
      x += s.width;
    }
    block.height = top + static_cast<float>(height);
    top += static_cast<float>(skip);
  }
}

}  // namespace engine::backend
