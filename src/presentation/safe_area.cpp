#include "presentation/safe_area.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

void SafeArea::Awake() {
  Panel = gameObject().GetComponent<engine::RectTransform>();
  Refresh();
}

void SafeArea::Update() {
  if (!(application().screenSize == appliedFor_)) Refresh();
}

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

void SafeArea::ApplySafeArea(engine::Rect r) {
  LastSafeArea = r;
  engine::Vec2 screen = application().screenSize;
  appliedFor_ = screen;
  Panel->anchorMin = {r.x / screen.x, r.y / screen.y};
  Panel->anchorMax = {(r.x + r.w) / screen.x, (r.y + r.h) / screen.y};
}
