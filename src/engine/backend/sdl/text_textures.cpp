#include "engine/backend/sdl/text_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/rich_text.h"

namespace engine::backend {
namespace {

constexpr std::size_t kMaxBlocks = 1024;
constexpr std::size_t kMaxFonts = 32;
constexpr int kMaxFontPx = 1024;

struct Segment {
  std::size_t run;
  std::string text;
  float width = 0;
};

struct Line {
  std::vector<Segment> segments;
  float width = 0;
};

struct StyledRun {
  ui::TextRun run;
  TTF_Font* font = nullptr;
  TTF_Font* outlineFont = nullptr;
};

float TextWidth(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
  return static_cast<float>(w);
}

void Append(Line& line, std::size_t run, std::string_view text, float width) {
  if (line.segments.empty() || line.segments.back().run != run)
    line.segments.push_back({run, {}, 0});
  line.segments.back().text.append(text);
  line.width += width;
}

void TrimTrailingSpaces(Line& line) {
  while (!line.segments.empty()) {
    std::string& text = line.segments.back().text;
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) break;
    line.segments.pop_back();
  }
}

// Greedy word wrap across runs: a word that does not fit starts a new line, unless the line is
// empty (a word wider than the box overflows rather than being cut).
std::vector<Line> WrapLines(const std::vector<StyledRun>& runs, float wrapWidth) {
  std::vector<Line> lines(1);
  for (std::size_t r = 0; r < runs.size(); ++r) {
    std::string_view text = runs[r].run.text;
    std::size_t pos = 0;
    while (pos < text.size()) {
      if (text[pos] == '\n') {
        TrimTrailingSpaces(lines.back());
        lines.emplace_back();
        ++pos;
        continue;
      }
      bool space = text[pos] == ' ';
      std::size_t end = space ? text.find_first_not_of(' ', pos) : text.find_first_of(" \n", pos);
      if (end == std::string_view::npos) end = text.size();
      std::string token(text.substr(pos, end - pos));
      if (token.back() == '\r') token.pop_back();
      float width = TextWidth(runs[r].font, token);
      if (!space && lines.back().width > 0 && lines.back().width + width > wrapWidth) {
        TrimTrailingSpaces(lines.back());
        lines.emplace_back();
      }
      Append(lines.back(), r, token, width);
      pos = end;
    }
  }
  TrimTrailingSpaces(lines.back());
  return lines;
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
Rect PieceExtent(const TextPiece& piece, float outline) {
  Rect face{piece.at.x, piece.at.y, piece.at.w, piece.at.h};
  if (!piece.outline) return face;
  int w = 0, h = 0;
  SDL_QueryTexture(piece.outline, nullptr, nullptr, &w, &h);
  return face.Union(
      {piece.at.x - outline, piece.at.y - outline, static_cast<float>(w), static_cast<float>(h)});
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

Vec2 TextOrigin(const TextDraw& draw, const TextBlock& block) {
  return {std::round(AlignedX(draw.align, draw.box, block.width)),
          std::round(draw.box.y + (draw.box.h - block.height) / 2)};
}

bool TextOnScreen(const TextBlock& block, Vec2 origin, Vec2 screen) {
  Rect drawn{origin.x + block.extent.x, origin.y + block.extent.y, block.extent.w, block.extent.h};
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
    : renderer_(renderer), fontPath_(std::move(fontPath)) {
  ttfStarted_ = TTF_Init() == 0;
  if (!ttfStarted_) {
    Log("render", std::string("cannot start the font renderer: ") + TTF_GetError());
    fontBroken_ = true;
  }
}

TextTextures::~TextTextures() {
  for (auto& [key, entry] : blocks_) Free(entry.block);
  for (auto& [key, entry] : fonts_) TTF_CloseFont(entry.font);
  // TTF_Init and TTF_Quit count: another target's fonts stay usable.
  if (ttfStarted_) TTF_Quit();
}

void TextTextures::Free(TextBlock& block) {
  for (TextPiece& piece : block.pieces) {
    SDL_DestroyTexture(piece.face);
    if (piece.outline) SDL_DestroyTexture(piece.outline);
  }
  block.pieces.clear();
}

const TextBlock* TextTextures::Get(const TextDraw& draw, std::uint64_t frame) {
  if (fontBroken_ || draw.text.empty()) return nullptr;
  int fontPx = std::clamp(static_cast<int>(std::lround(draw.fontSize)), 1, kMaxFontPx);
  int outlinePx =
      draw.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(draw.outlineWidth))) : 0;
  const Key::View key{
      draw.text,
      {draw.rich, fontPx, outlinePx, std::max(1, static_cast<int>(std::lround(draw.box.w))),
       draw.rich ? static_cast<int>(std::lround(draw.pixelsPerUnit * 1000)) : 0, draw.align}};
  auto it = blocks_.find(key);
  if (it == blocks_.end()) {
    if (blocks_.size() >= kMaxBlocks) Evict(frame + kRetainFrames);
    TextBlock block = Build(key.text, key.fields);
    if (fontBroken_) return nullptr;
    it = blocks_.emplace(Key::Owned(key), Entry{std::move(block), frame}).first;
  }
  it->second.lastFrame = frame;
  return it->second.block.pieces.empty() ? nullptr : &it->second.block;
}

void TextTextures::Evict(std::uint64_t frame) {
  for (auto it = blocks_.begin(); it != blocks_.end();) {
    if (it->second.lastFrame + kRetainFrames >= frame) {
      ++it;
      continue;
    }
    Free(it->second.block);
    it = blocks_.erase(it);
  }
  // Fonts close only here, never while a block being built holds them.
  while (fonts_.size() > kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(), [](const auto& a, const auto& b) {
      return a.second.lastUse < b.second.lastUse;
    });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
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
    it = fonts_.emplace(key, FontEntry{font, 0}).first;
  }
  it->second.lastUse = ++fontUses_;
  return it->second.font;
}

SDL_Texture* TextTextures::Render(TTF_Font* font, const std::string& text) {
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

TextBlock TextTextures::Build(std::string_view text, const Layout& layout) {
  std::vector<ui::TextRun> parsed;
  if (layout.rich) {
    float unitsPerPixel =
        layout.unitMilli > 0 ? 1000.0f / static_cast<float>(layout.unitMilli) : 1.0f;
    parsed = ui::ParseRichText(text, static_cast<float>(layout.fontPx) * unitsPerPixel);
  } else {
    parsed.push_back({std::string(text), std::nullopt, 1, false});
  }
  std::vector<StyledRun> runs;
  for (ui::TextRun& run : parsed) {
    float px = std::round(static_cast<float>(layout.fontPx) * run.sizeScale);
    int size = std::clamp(static_cast<int>(px), 1, kMaxFontPx);
    StyledRun styled;
    styled.font = Font(size, run.bold, 0);
    if (layout.outlinePx > 0) styled.outlineFont = Font(size, run.bold, layout.outlinePx);
    if (fontBroken_) return {};
    styled.run = std::move(run);
    runs.push_back(std::move(styled));
  }
  TTF_Font* baseFont = Font(layout.fontPx, false, 0);
  if (fontBroken_) return {};

  std::vector<Line> lines = WrapLines(runs, static_cast<float>(layout.wrapWidth));
  TextBlock block;
  block.outline = static_cast<float>(layout.outlinePx);
  for (Line& line : lines) {
    line.width = 0;
    for (Segment& s : line.segments) line.width += s.width = TextWidth(runs[s.run].font, s.text);
    block.width = std::max(block.width, line.width);
  }
  float top = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    int ascent = TTF_FontAscent(baseFont), height = TTF_FontHeight(baseFont);
    int skip = TTF_FontLineSkip(baseFont);
    if (!lines[i].segments.empty()) ascent = height = skip = 0;
    for (const Segment& s : lines[i].segments) {
      ascent = std::max(ascent, TTF_FontAscent(runs[s.run].font));
      height = std::max(height, TTF_FontHeight(runs[s.run].font));
      skip = std::max(skip, TTF_FontLineSkip(runs[s.run].font));
    }
    float x = AlignOffset(layout.align, block.width - lines[i].width);
    for (const Segment& s : lines[i].segments) {
      const StyledRun& run = runs[s.run];
      if (s.text.find_first_not_of(' ') != std::string::npos) {
        TextPiece piece;
        piece.face = Render(run.font, s.text);
        piece.outline = run.outlineFont ? Render(run.outlineFont, s.text) : nullptr;
        int w = 0, h = 0;
        if (piece.face) SDL_QueryTexture(piece.face, nullptr, nullptr, &w, &h);
        piece.at = {x, top + static_cast<float>(ascent - TTF_FontAscent(run.font)),
                    static_cast<float>(w), static_cast<float>(h)};
        piece.color = run.run.color;
        if (piece.face) {
          Rect covered = PieceExtent(piece, block.outline);
          block.extent = block.pieces.empty() ? covered : block.extent.Union(covered);
          block.pieces.push_back(piece);
        }
      }
      x += s.width;
    }
    block.height = top + static_cast<float>(height);
    top += static_cast<float>(skip);
  }
  return block;
}

}  // namespace engine::backend
