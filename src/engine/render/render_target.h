// What a backend draws into. Coordinates are screen pixels with y down from the top left.
#pragma once

#include <string_view>

#include "engine/base/math.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical };
enum class TextAlign { Left, Center, Right };

struct SpriteDraw {
  const Sprite* sprite = nullptr;  // null or empty: a plain box in `color`
  Rect dest;
  float rotation = 0;  // degrees, counter-clockwise on screen
  Color color;
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;  // share shown from the left (horizontal) or bottom (vertical)
  bool flipX = false;
};

struct TextDraw {
  std::string_view text;
  bool rich = false;  // <b>, <color=#rrggbb>, <size=N> tags (see ui/rich_text.h)
  Rect box;
  float fontSize = 32;      // pixels
  float pixelsPerUnit = 1;  // the label's units to pixels; <size=N> tags are in label units
  Color color;
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // pixels
  TextAlign align = TextAlign::Center;
  // The share of the label's own size it is drawn at (a label growing or shrinking in an
  // animation); the sizes above are already scaled. Backends may render the text once at its
  // own size and draw it scaled.
  float scale = 1;
};

class RenderTarget {
 public:
  virtual ~RenderTarget() = default;
  virtual Vec2 Size() const = 0;
  virtual void Begin(Color clear) = 0;
  virtual void DrawSprite(const SpriteDraw& draw) = 0;
  virtual void DrawText(const TextDraw& draw) = 0;
  // Later draws show only inside `clip` (null: the whole target) until the next call; Begin
  // starts every frame unclipped.
  virtual void SetClip(const Rect* clip) = 0;
  virtual void End() = 0;
  // Outside a frame: a sprite the scene holds but does not draw now (a screen not shown yet, a
  // pooled object), at the box it would be drawn in. A target may prepare it ahead of its first
  // draw; what that draw shows is the same either way.
  virtual void Foresee(const SpriteDraw& draw) { (void)draw; }
};

}  // namespace engine
