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
constexpr std::size_t kReadyPieces = 8;  // a piece a glyph
// Scales this close to 1 are 1: a label at rest is drawn as rendered.
constexpr float kScaleEpsilon = 1e-3f;

// A run's text on one line. A block's segments come line by line.
struct Segment {
  std::size_t line;
  std::size_t run;
  std::string text;
  float width = 0;
};

// The game's face is bold already: a bold run draws as the rest.
struct StyledRun {
  const ui::TextRun* run = nullptr;
  FontSize* font = nullptr;
};

float TextWidth(FontSize& font, const std::string& text) {
  return static_cast<float>(font.Width(text));
}

// Joins consecutive tokens of one run on one line, so "a b" in one run becomes a single segment
// and later a single texture.
void Append(std::vector<Segment>& segments, std::size_t line, std::size_t run,
            std::string_view text) {
  if (segments.empty() || segments.back().line != line || segments.back().run != run)
    segments.push_back({line, run, {}, 0});
  segments.back().text.append(text);
}

// Works backwards through the runs of the line, as the spaces at its end may lie in several: "ab "
// followed by a run of two spaces loses the second segment and becomes "ab".
void TrimTrailingSpaces(std::vector<Segment>& segments, std::size_t line) {
  while (!segments.empty() && segments.back().line == line) {
    std::string& text = segments.back().text;
    // For a text of spaces alone the search gives npos, and npos + 1 wraps to 0, so the whole text
    // goes.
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
      float width = TextWidth(*runs[r].font, token);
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
  Line line;
};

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

TextTextures::TextTextures(SDL_Renderer* renderer, std::string fontPath)
    : fontPath_(std::move(fontPath)), scratch_(std::make_unique<Scratch>()), atlas_(renderer) {
  // Room for as many spare entries as the bound allows, so sparing one never grows the list.
  spare_.reserve(kMaxBlocks);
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
}

// The atlas goes before the fonts, the fonts before the file: each is made from the next.
TextTextures::~TextTextures() = default;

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
    if (blocks_.size() >= kMaxBlocks) Drop(frame + kRetainFrames);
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
  // A full atlas starts afresh: every block holds cells of it, and the next frame lays out and
  // rasterises only what it draws.
  if (atlas_.full()) {
    atlas_.Clear();
    DropAll();
  }
  Drop(frame);
}

void TextTextures::Drop(std::uint64_t frame) {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->second.lastFrame + kRetainFrames >= frame) {
      ++it;
      continue;
    }
    it->second.block.pieces.clear();
    auto next = std::next(it);
    Blocks::node_type node = blocks_.extract(it);
    // Kept for the storage of new entries, within the bound on the entries themselves.
    if (blocks_.size() + spare_.size() < kMaxBlocks) spare_.push_back(std::move(node));
    it = next;
  }
  // Fonts close only here, never while a block being built holds them.
  while (fonts_.size() > kMaxFonts) {
    fonts_.erase(std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    }));
  }
}

void TextTextures::DropAll() {
  for (auto& [key, entry] : blocks_) entry.lastFrame = 0;
  Drop(kRetainFrames + 1);
}

void TextTextures::Reset() {
  DropAll();
  atlas_.Reset();
}

FontSize* TextTextures::Font(int px) {
  if (fontBroken_) return nullptr;
  std::string why;
  if (!file_) file_ = FontFile::Open(fontPath_, why);
  auto it = fonts_.find(px);
  if (file_ && it == fonts_.end()) {
    std::unique_ptr<FontSize> font = FontSize::Open(*file_, px, why);
    if (font) it = fonts_.emplace(px, FontEntry{std::move(font), 0}).first;
  }
  if (!file_ || it == fonts_.end()) {
    Log("render", "cannot open font " + fontPath_ + ": " + why + "; texts are not drawn");
    fontBroken_ = true;
    return nullptr;
  }
  it->second.lastUse = ++fontUses_;
  return it->second.font.get();
}

// The glyphs where the run's rendering as one texture held them, its outline's behind them.
void TextTextures::AddRun(FontSize& font, const std::string& text, std::optional<Color> color,
                          int outline, float x, float top, TextBlock& block) {
  Line& line = scratch_->line;
  if (!font.Lay(text, line) || line.width == 0) return;
  const auto o = static_cast<float>(outline);
  Rect covered{x - o, top - o, static_cast<float>(line.width) + 2 * o,
               static_cast<float>(line.height) + 2 * o};
  block.extent = block.extent.w == 0 ? covered : block.extent.Union(covered);
  auto at = [&](const LineGlyph& g, const AtlasGlyph& a) {
    return SDL_FRect{x + static_cast<float>(g.penX + a.left),
                     top + static_cast<float>(g.penY - a.top), static_cast<float>(a.cell.w),
                     static_cast<float>(a.cell.h)};
  };
  for (const LineGlyph& g : line.glyphs) {
    TextPiece piece;
    piece.color = color;
    if (const AtlasGlyph* face = atlas_.Get(font, g.index, 0); face && face->page)
      piece.face = face->page, piece.faceCell = face->cell, piece.at = at(g, *face);
    if (outline > 0) {
      if (const AtlasGlyph* stroke = atlas_.Get(font, g.index, outline); stroke && stroke->page)
        piece.outline = stroke->page, piece.outlineCell = stroke->cell,
        piece.outlineAt = at(g, *stroke);
    }
    if (piece.face || piece.outline) block.pieces.push_back(piece);
  }
}

void TextTextures::Build(std::string_view text, const Layout& layout, TextBlock& block) {
  block.pieces.clear();
  block.width = block.height = block.outline = 0;
  block.extent = {};
  block.stamp = ++builds_;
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
    FontSize* font = Font(std::clamp(static_cast<int>(px), 1, kMaxFontPx));
    if (!font) return;
    runs.push_back({&run, font});
  }
  FontSize* baseFont = Font(layout.fontPx);
  if (!baseFont) return;

  std::vector<Segment>& segments = scratch.segments;
  std::size_t lineCount =
      WrapLines(runs, static_cast<float>(layout.wrapWidth), scratch.token, segments);
  std::vector<float>& lineWidths = scratch.lineWidths;
  lineWidths.assign(lineCount, 0);
  block.outline = static_cast<float>(layout.outlinePx);
  for (Segment& s : segments) lineWidths[s.line] += s.width = TextWidth(*runs[s.run].font, s.text);
  for (float width : lineWidths) block.width = std::max(block.width, width);
  float top = 0;
  std::size_t first = 0;
  for (std::size_t i = 0; i < lineCount; ++i) {
    std::size_t end = first;
    while (end < segments.size() && segments[end].line == i) ++end;
    std::span<const Segment> line(segments.data() + first, end - first);
    first = end;
    int ascent = baseFont->ascent(), height = baseFont->height(), skip = baseFont->lineSkip();
    if (!line.empty()) ascent = height = skip = 0;
    for (const Segment& s : line) {
      ascent = std::max(ascent, runs[s.run].font->ascent());
      height = std::max(height, runs[s.run].font->height());
      skip = std::max(skip, runs[s.run].font->lineSkip());
    }
    float x = AlignOffset(layout.align, block.width - lineWidths[i]);
    for (const Segment& s : line) {
      FontSize& font = *runs[s.run].font;
      if (s.text.find_first_not_of(' ') != std::string::npos)
        AddRun(font, s.text, runs[s.run].run->color, layout.outlinePx, x,
               top + static_cast<float>(ascent - font.ascent()), block);
      x += s.width;
    }
    block.height = top + static_cast<float>(height);
    top += static_cast<float>(skip);
  }
}

}  // namespace engine::backend
