#include "presentation/safe_area.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/canvas.h"

void SafeArea::Awake() {
  Panel = gameObject().GetComponent<engine::RectTransform>();
  Refresh();
}

// A notch can move without the screen changing size (a phone turned half-way round, a browser's
// bar folding away): the safe area is compared as well.
void SafeArea::Update() { Refresh(); }

engine::Rect SafeArea::GetSafeArea() const {
  // The platform gives the safe area from the top left; anchors count from the bottom left.
  engine::Rect top = application().safeArea;
  float screenHeight = application().screenSize.y;
  return {top.x, screenHeight - (top.y + top.h), top.w, top.h};
}

void SafeArea::Refresh() {
  engine::Rect r = GetSafeArea();
  bool sameScreen = application().screenSize == appliedFor_;
  if (r == LastSafeArea && sameScreen) return;
  ApplySafeArea(r);
}

namespace {

// Where `pixel` lies along a span, from 0 at its start to 1 at its end, kept inside the span.
float Fraction(float pixel, float start, float length) {
  return std::clamp((pixel - start) / length, 0.0f, 1.0f);
}

}  // namespace

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  engine::Vec2 screen = application().screenSize;
  appliedFor_ = screen;
  // Anchors count in the canvas frame, which is narrower than a wide screen: a notch beside the
  // frame leaves the panel whole.
  engine::Canvas* canvas = engine::Canvas::Of(*Panel);
  float left = canvas ? canvas->Left(screen) : 0;
  float width = screen.x - 2 * left;
  Panel->anchorMin = {Fraction(r.x, left, width), Fraction(r.y, 0, screen.y)};
  Panel->anchorMax = {Fraction(r.x + r.w, left, width), Fraction(r.y + r.h, 0, screen.y)};
}
