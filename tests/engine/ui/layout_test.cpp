// Anchored layout: rectangles from anchors, pivot, size and position, and the canvas that scales
// a 640-unit-wide reference to the screen width.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widget_walk.h"

namespace engine {
namespace {

RectTransform& Widget(Scene& scene, GameObject* parent = nullptr) {
  return scene.CreateObject("widget", parent).AddComponent<RectTransform>();
}

void ExpectRectNear(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.w, expected.w, 1e-3f);
  EXPECT_NEAR(actual.h, expected.h, 1e-3f);
}

TEST(RectTransform, LayoutWithinTheParent) {
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 scale;
    Rect parent;
    Rect expected;
  };
  const Rect screen{0, 0, 640, 1000};
  const Vec2 mid{0.5f, 0.5f}, one{1, 1};
  const Case cases[] = {
      {"centred", mid, mid, mid, {0, 0}, {100, 50}, one, screen, {270, 475, 100, 50}},
      {"centred, moved", mid, mid, mid, {10, -20}, {100, 50}, one, screen, {280, 455, 100, 50}},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, one, screen,
       {20, 920, 100, 50}},
      {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 80}, one, screen,
       {430, 10, 200, 80}},
      {"pivot off the anchor", mid, mid, {0, 0}, {0, 0}, {100, 50}, one, screen,
       {320, 500, 100, 50}},
      {"stretched", {0, 0}, {1, 1}, mid, {0, 0}, {0, 0}, one, screen, screen},
      {"stretched, inset", {0, 0}, {1, 1}, mid, {0, 0}, {-40, -40}, one, screen,
       {20, 20, 600, 960}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 100}, one, screen,
       {20, 890, 600, 100}},
      {"inside an offset parent", {0.25f, 0.5f}, {0.75f, 0.5f}, mid, {0, 0}, {0, 40}, one,
       {100, 200, 400, 300}, {200, 330, 200, 40}},
      {"scaled about the pivot", mid, mid, mid, {0, 0}, {100, 100}, {2, 0.5f}, screen,
       {220, 475, 200, 50}},
      {"scaled about a corner pivot", mid, mid, {0, 0}, {0, 0}, {100, 100}, {2, 0.5f}, screen,
       {320, 500, 200, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene;
    RectTransform& rect = Widget(scene);
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.position;
    rect.sizeDelta = c.sizeDelta;
    rect.transform().localScale = c.scale;
    ExpectRectNear(rect.Layout(c.parent), c.expected);
  }
}

TEST(RectTransform, PlaceAndStretchSetTheCommonCases) {
  Scene scene;
  RectTransform& rect = Widget(scene);
  const Rect parent{0, 0, 640, 1000};
  rect.Place({0, 1}, {50, -50}, {100, 40});
  ExpectRectNear(rect.Layout(parent), {0, 930, 100, 40});  // the pivot stays centred
  rect.Stretch(15);
  ExpectRectNear(rect.Layout(parent), {15, 15, 610, 970});
}

// A top bar a sixth of the reference wide in height and a nested button, on three screens.
TEST(Canvas, ScalesTheReferenceWidthToTheScreenWidth) {
  for (Vec2 screen : {Vec2{405, 720}, Vec2{720, 1280}, Vec2{1080, 2400}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Scene scene;
    GameObject& root = scene.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    const float s = screen.x / 640;
    EXPECT_FLOAT_EQ(canvas.Scale(screen), s);
    ExpectRectNear(canvas.Bounds(screen), {0, 0, 640, screen.y / s});

    RectTransform& bar = Widget(scene, &root);
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {0, 100};
    ExpectRectNear(Canvas::ScreenRect(bar, screen), {0, 0, screen.x, 100 * s});

    RectTransform& panel = Widget(scene, &root);
    panel.Stretch(20);
    RectTransform& button = Widget(scene, &panel.gameObject());
    button.Place({0, 0}, {60, 35}, {100, 50});  // bottom left, 10 units in from the panel
    ExpectRectNear(Canvas::ScreenRect(button, screen),
                   {30 * s, screen.y - 80 * s, 100 * s, 50 * s});
    EXPECT_EQ(Canvas::Of(button), &canvas);

    GameObject& group = scene.CreateObject("group", &root);  // no rectangle of its own
    RectTransform& centred = Widget(scene, &group);
    centred.Place({0.5f, 0.5f}, {0, 0}, {320, 320});
    ExpectRectNear(Canvas::ScreenRect(centred, screen),
                   {screen.x / 4, screen.y / 2 - 160 * s, screen.x / 2, screen.x / 2});

    // Hit testing and drawing walk the trees; a widget's own query must agree with the walk.
    auto agrees = [&](GameObject& widget, const Rect& walked, const Rect*, float) {
      if (auto* rect = widget.GetComponent<RectTransform>()) {
        SCOPED_TRACE(widget.name);
        ExpectRectNear(Canvas::ScreenRect(*rect, screen), walked);
      }
    };
    ui::WalkWidgets(scene, screen, agrees);
  }
}

}  // namespace
}  // namespace engine
