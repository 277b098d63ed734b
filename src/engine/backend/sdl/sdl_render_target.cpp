#include "engine/backend/sdl/sdl_render_target.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/log.h"

namespace engine::backend {
namespace {

void Tint(SDL_Texture* texture, const Color& color) {
  SDL_SetTextureColorMod(texture, color.R8(), color.G8(), color.B8());
  SDL_SetTextureAlphaMod(texture, color.A8());
}

bool OffScreen(const Rect& dest, Vec2 screen) {
  // A circle around the box: holds for any rotation.
  float radius = std::hypot(dest.w, dest.h) / 2;
  Vec2 c = dest.Center();
  return c.x + radius < 0 || c.y + radius < 0 || c.x - radius > screen.x || c.y - radius > screen.y;
}

// Whether a text cannot show: its box lies off the screen by more than its own size, so that
// even a text overflowing its box leaves the screen untouched.
bool FarOffScreen(const TextDraw& draw, Vec2 screen) {
  const Rect& b = draw.box;
  float mx = b.w + draw.fontSize + draw.outlineWidth, my = b.h + draw.fontSize + draw.outlineWidth;
  return b.x + b.w + mx < 0 || b.y + b.h + my < 0 || b.x - mx > screen.x || b.y - my > screen.y;
}

// `at`, a rectangle relative to a text's top left, drawn from `origin` at `scale`.
SDL_FRect Scaled(const SDL_FRect& at, Vec2 origin, float scale) {
  return {origin.x + at.x * scale, origin.y + at.y * scale, at.w * scale, at.h * scale};
}

// A glyph's cell of an atlas page; a scaled text is filtered, a text at its size is copied
// pixel for pixel.
void CopyText(SDL_Renderer* renderer, SDL_Texture* page, const SDL_Rect& cell, const SDL_FRect& at,
              const Color& color, float scale) {
  if (!page) return;
  Tint(page, color);
  SDL_SetTextureScaleMode(page, scale == 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  SDL_RenderCopyF(renderer, page, &cell, &at);
}

// The share of the box a fill shows: from the left, or up from the bottom.
SDL_FRect FilledPart(const SpriteDraw& draw, float amount) {
  SDL_FRect part{draw.dest.x, draw.dest.y, draw.dest.w, draw.dest.h};
  if (draw.fill == FillMethod::Horizontal) part.w = draw.dest.w * amount;
  if (draw.fill == FillMethod::Vertical) {
    part.h = draw.dest.h * amount;
    part.y = draw.dest.y + draw.dest.h - part.h;
  }
  return part;
}

float FillAmount(const SpriteDraw& draw) {
  return draw.fill == FillMethod::None ? 1.0f : std::clamp(draw.fillAmount, 0.0f, 1.0f);
}

}  // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer, const std::string& assetsDir,
                                 Present present, std::string spriteCacheDir)
    : renderer_(renderer),
      present_(present),
      sprites_(renderer, assetsDir + "/sprites", std::move(spriteCacheDir)),
      texts_(renderer, assetsDir + "/fonts/comfortaa_bold.ttf"),
      screen_(Size()) {}

SdlRenderTarget::~SdlRenderTarget() {
  if (white_) SDL_DestroyTexture(white_);
}

void SdlRenderTarget::TexturesLost() {
  texts_.Reset();
  Invalidate();
}

Vec2 SdlRenderTarget::Size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// A 64-bit mix (the finalizer of MurmurHash3) of each value into the last: two different
// frames sign alike with a chance of about one in 2^64.
void SdlRenderTarget::Sign(std::uint64_t value) {
  std::uint64_t h = (signature_ ^ value) * 0xff51afd7ed558ccdull;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ull;
  signature_ = h ^ (h >> 33);
}
void SdlRenderTarget::Sign(float value) {
  Sign(std::uint64_t{std::bit_cast<std::uint32_t>(value)});
}
void SdlRenderTarget::Sign(const Color& color) {
  Sign(color.r), Sign(color.g), Sign(color.b), Sign(color.a);
}
void SdlRenderTarget::Sign(const Rect& rect) {
  Sign(rect.x), Sign(rect.y), Sign(rect.w), Sign(rect.h);
}

void SdlRenderTarget::Begin(Color clear) {
  ++frame_;
  screen_ = Size();
  calls_.clear();
  clipped_ = false;
  clear_ = clear;
  signature_ = 0;
  Sign(screen_.x), Sign(screen_.y), Sign(clear);
}

void SdlRenderTarget::End() {
  presented_ = present_ == Present::Never || !shownValid_ || signature_ != shown_;
  if (!presented_) {  // the screen shows this frame already
    calls_.clear();
    texts_.Evict(frame_);
    return;
  }
  shown_ = signature_;
  shownValid_ = true;
  ApplyClip(nullptr);
  SDL_SetRenderDrawColor(renderer_, clear_.R8(), clear_.G8(), clear_.B8(), clear_.A8());
  SDL_RenderClear(renderer_);
  const std::size_t first = FirstShown();
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    if (const auto* clip = std::get_if<ClipCall>(&call)) {
      ApplyClip(clip->clip ? &*clip->clip : nullptr);
    } else if (i < first) {
      continue;
    } else if (const auto* sprite = std::get_if<SpriteCall>(&call)) {
      Make(sprite->draw);
    } else {
      Make(std::get<TextCall>(call));
    }
  }
  calls_.clear();
  texts_.Evict(frame_);
  if (present_ == Present::OnEnd) SDL_RenderPresent(renderer_);
}

// The last draw that hides the whole target: nothing before it shows.
std::size_t SdlRenderTarget::FirstShown() {
  for (std::size_t i = calls_.size(); i-- > 0;) {
    const auto* sprite = std::get_if<SpriteCall>(&calls_[i]);
    if (sprite && HidesAll(*sprite)) return i;
  }
  return 0;
}

// Opaque over every pixel: upright, whole, unclipped, fully opaque in colour and in art (a box
// drawn plain when it has no art). Blending such pixels leaves nothing of what was under them.
bool SdlRenderTarget::HidesAll(const SpriteCall& call) {
  const SpriteDraw& draw = call.draw;
  const Rect& d = draw.dest;
  if (call.clipped || draw.rotation != 0 || FillAmount(draw) < 1 || draw.color.A8() != 255 ||
      d.x > 0 || d.y > 0 || d.x + d.w < screen_.x || d.y + d.h < screen_.y)
    return false;
  if (!draw.sprite || draw.sprite->empty()) return true;
  bool opaque = false;
  return !sprites_.Get(draw.sprite->path, d.w, d.h, &opaque) || opaque;
}

void SdlRenderTarget::Foresee(const SpriteDraw& draw) {
  if (draw.sprite && !draw.sprite->empty())
    sprites_.Foresee(draw.sprite->path, draw.dest.w, draw.dest.h);
}

void SdlRenderTarget::SetClip(const Rect* clip) {
  clipped_ = clip != nullptr;
  Sign(std::uint64_t{clip ? 1u : 2u});
  if (clip) Sign(*clip);
  calls_.emplace_back(ClipCall{clip ? std::optional<Rect>(*clip) : std::nullopt});
}

void SdlRenderTarget::ApplyClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Whole pixels that cover the rectangle, so neighbouring viewports leave no gap.
  int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
  int x1 = static_cast<int>(std::ceil(clip->x + clip->w));
  int y1 = static_cast<int>(std::ceil(clip->y + clip->h));
  // A viewport of no size shows nothing: a pixel off the target, rather than trusting every
  // renderer with an empty rectangle.
  SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  if (rect.w <= 0 || rect.h <= 0) rect = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(renderer_, &rect);
}

SDL_Texture* SdlRenderTarget::WhitePixel() {
  if (white_) return white_;
  white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (!white_) {
    Log("render", std::string("cannot make the plain-box texture: ") + SDL_GetError());
    return nullptr;
  }
  const Uint32 white = 0xffffffffu;
  SDL_UpdateTexture(white_, nullptr, &white, sizeof white);
  SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  return white_;
}

void SdlRenderTarget::DrawSprite(const SpriteDraw& draw) {
  if (!(draw.dest.w > 0 && draw.dest.h > 0) || draw.color.a <= 0) return;
  if (OffScreen(draw.dest, screen_)) return;
  calls_.emplace_back(SpriteCall{draw, clipped_});
  Sign(std::uint64_t{3});
  if (draw.sprite) Sign(std::uint64_t{std::hash<std::string_view>{}(draw.sprite->path)});
  Sign(draw.dest), Sign(draw.rotation), Sign(draw.color), Sign(draw.fillAmount);
  Sign(std::uint64_t{static_cast<std::uint64_t>(draw.fill) * 2 + (draw.flipX ? 1 : 0)});
}

void SdlRenderTarget::Make(const SpriteDraw& draw) {
  SDL_Texture* texture = nullptr;
  if (draw.sprite && !draw.sprite->empty()) {
    texture = sprites_.Get(draw.sprite->path, draw.dest.w, draw.dest.h);
  }
  if (!texture && draw.rotation == 0) {
    FillBox(draw);
    return;
  }
  if (!texture) texture = WhitePixel();
  if (texture) DrawTexture(texture, draw);
}

// An upright box is a fill rather than a stretched pixel: the software renderer scales the
// clipped part of a one-pixel texture to nothing.
void SdlRenderTarget::FillBox(const SpriteDraw& draw) {
  float amount = FillAmount(draw);
  if (amount <= 0) return;
  SDL_FRect box = FilledPart(draw, amount);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, draw.color.R8(), draw.color.G8(), draw.color.B8(),
                         draw.color.A8());
  SDL_RenderFillRectF(renderer_, &box);
}

void SdlRenderTarget::DrawTexture(SDL_Texture* texture, const SpriteDraw& draw) {
  float amount = FillAmount(draw);
  if (amount <= 0) return;
  int tw = 1, th = 1;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect src{0, 0, tw, th};
  SDL_FRect dst = FilledPart(draw, amount);
  if (draw.fill == FillMethod::Horizontal) {
    src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * amount)));
    if (draw.flipX) src.x = tw - src.w;  // mirrored: the screen's left is the art's right
  } else if (draw.fill == FillMethod::Vertical) {
    src.h = std::max(1, static_cast<int>(std::lround(static_cast<float>(th) * amount)));
    src.y = th - src.h;
  }
  // A partly filled sprite still turns about the centre of the whole sprite.
  SDL_FPoint centre{draw.dest.x + draw.dest.w / 2 - dst.x, draw.dest.y + draw.dest.h / 2 - dst.y};
  Tint(texture, draw.color);
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, -draw.rotation, &centre,
                    draw.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void SdlRenderTarget::DrawText(const TextDraw& draw) {
  if (draw.color.a <= 0 && (draw.outlineWidth <= 0 || draw.outlineColor.a <= 0)) return;
  // The first frame lays out only the texts that may show: those of panels parked off the
  // screen (and the fonts of their sizes) wait for the next frame, not the first one.
  if (frame_ == 1 && FarOffScreen(draw, screen_)) return;
  const TextBlock* block = texts_.Get(draw, frame_);
  if (!block) return;
  // Looked up before the screen test, so a panel parked off screen keeps its text cached for
  // when it slides in (from the second frame on).
  const float scale = TextScale(draw);
  auto [x, y] = TextOrigin(draw, *block, scale);
  if (!TextOnScreen(*block, {x, y}, screen_, scale)) return;
  Color outline = draw.outlineColor;
  outline.a *= draw.color.a;
  calls_.emplace_back(TextCall{block, {x, y}, draw.color, outline, scale});
  Sign(std::uint64_t{4}), Sign(block->stamp), Sign(x), Sign(y), Sign(draw.color), Sign(outline);
  Sign(scale);
}

// The block stays as it was looked up: the text cache drops no block of this frame before End.
void SdlRenderTarget::Make(const TextCall& text) {
  const TextBlock* block = text.block;
  for (const TextPiece& piece : block->pieces) {
    CopyText(renderer_, piece.outline, piece.outlineCell,
             Scaled(piece.outlineAt, text.at, text.scale), text.outline, text.scale);
  }
  for (const TextPiece& piece : block->pieces) {
    Color face = text.face;
    if (piece.color)
      face = {piece.color->r, piece.color->g, piece.color->b, piece.color->a * text.face.a};
    CopyText(renderer_, piece.face, piece.faceCell, Scaled(piece.at, text.at, text.scale), face,
             text.scale);
  }
}

}  // namespace engine::backend
