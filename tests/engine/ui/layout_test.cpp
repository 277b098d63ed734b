// Anchored layout: rectangles from anchors, pivot, size and position, and the canvas that scales
// a 640-unit-wide reference to the screen width.
#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll.h"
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
      {"top left corner",
       {0, 1},
       {0, 1},
       {0, 1},
       {20, -30},
       {100, 50},
       one,
       screen,
       {20, 920, 100, 50}},
      {"bottom right corner",
       {1, 0},
       {1, 0},
       {1, 0},
       {-10, 10},
       {200, 80},
       one,
       screen,
       {430, 10, 200, 80}},
      {"pivot off the anchor",
       mid,
       mid,
       {0, 0},
       {0, 0},
       {100, 50},
       one,
       screen,
       {320, 500, 100, 50}},
      {"stretched", {0, 0}, {1, 1}, mid, {0, 0}, {0, 0}, one, screen, screen},
      {"stretched, inset",
       {0, 0},
       {1, 1},
       mid,
       {0, 0},
       {-40, -40},
       one,
       screen,
       {20, 20, 600, 960}},
      {"top bar",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, -10},
       {-40, 100},
       one,
       screen,
       {20, 890, 600, 100}},
      {"inside an offset parent",
       {0.25f, 0.5f},
       {0.75f, 0.5f},
       mid,
       {0, 0},
       {0, 40},
       one,
       {100, 200, 400, 300},
       {200, 330, 200, 40}},
      {"scaled about the pivot",
       mid,
       mid,
       mid,
       {0, 0},
       {100, 100},
       {2, 0.5f},
       screen,
       {220, 475, 200, 50}},
      {"scaled about a corner pivot",
       mid,
       mid,
       {0, 0},
       {0, 0},
       {100, 100},
       {2, 0.5f},
       screen,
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

struct CanvasCase {
  Vec2 screen;
  float scale;  // screen pixels per canvas unit
  float left;   // screen pixels beside the frame on each side
};

// A top bar a sixth of the reference wide in height and a nested button, on screens taller than
// the reference frame (which fit its width) and wider ones (which fit its height, centred).
TEST(Canvas, FitsTheReferenceFrameToTheScreen) {
  const CanvasCase cases[]{{{405, 720}, 405 / 640.0f, 0},
                           {{720, 1280}, 720 / 640.0f, 0},
                           {{1080, 2400}, 1080 / 640.0f, 0},
                           {{1536, 2048}, 2048 / 1138.0f, (1536 - 640 * 2048 / 1138.0f) / 2},
                           {{1280, 720}, 720 / 1138.0f, (1280 - 640 * 720 / 1138.0f) / 2}};
  for (const auto& [screen, s, left] : cases) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Scene scene;
    GameObject& root = scene.CreateObject("canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas.Scale(screen), s);
    EXPECT_NEAR(canvas.Left(screen), left, 1e-3f);
    ExpectRectNear(canvas.Bounds(screen), {0, 0, 640, screen.y / s});

    RectTransform& bar = Widget(scene, &root);
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {0, 100};
    ExpectRectNear(Canvas::ScreenRect(bar, screen), {left, 0, screen.x - 2 * left, 100 * s});

    RectTransform& panel = Widget(scene, &root);
    panel.Stretch(20);
    RectTransform& button = Widget(scene, &panel.gameObject());
    button.Place({0, 0}, {60, 35}, {100, 50});  // bottom left, 10 units in from the panel
    ExpectRectNear(Canvas::ScreenRect(button, screen),
                   {left + 30 * s, screen.y - 80 * s, 100 * s, 50 * s});
    EXPECT_EQ(Canvas::Of(button), &canvas);

    GameObject& group = scene.CreateObject("group", &root);  // no rectangle of its own
    RectTransform& centred = Widget(scene, &group);
    centred.Place({0.5f, 0.5f}, {0, 0}, {320, 320});
    ExpectRectNear(Canvas::ScreenRect(centred, screen),
                   {screen.x / 2 - 160 * s, screen.y / 2 - 160 * s, 320 * s, 320 * s});

    // A background covers the whole window in the frame's shape, centred on it.
    RectTransform& background = Widget(scene, &panel.gameObject());
    background.coversWindow = true;
    Rect cover = Canvas::ScreenRect(background, screen);
    EXPECT_LE(cover.x, 0.01f);
    EXPECT_LE(cover.y, 0.01f);
    EXPECT_GE(cover.x + cover.w, screen.x - 0.01f);
    EXPECT_GE(cover.y + cover.h, screen.y - 0.01f);
    EXPECT_NEAR(cover.w / cover.h, 640 / 1138.0f, 1e-4f);
    EXPECT_NEAR(cover.Center().x, screen.x / 2, 0.01f);
    EXPECT_NEAR(cover.Center().y, screen.y / 2, 0.01f);

    // A tiled backdrop keeps the frame's scale beside the frame: as tall as the window, centred
    // on it; where there is no room beside the frame it covers the window as the cover does.
    RectTransform& tiled = Widget(scene, &panel.gameObject());
    tiled.coversWindow = tiled.tilesAcross = true;
    Rect tile = Canvas::ScreenRect(tiled, screen);
    if (left > 0) {
      EXPECT_NEAR(tile.y, 0, 0.01f);
      EXPECT_NEAR(tile.h, screen.y, 0.01f);
      EXPECT_NEAR(tile.w / tile.h, 640 / 1138.0f, 1e-4f);
      EXPECT_NEAR(tile.Center().x, screen.x / 2, 0.01f);
    } else {
      ExpectRectNear(tile, cover);
    }

    // Hit testing and drawing walk the trees; a widget's own query must agree with the walk.
    auto agrees = [&, size = screen](const ui::Widget& widget, const Rect& walked, const Rect*,
                                     float) {
      if (auto* rect = widget.object->GetComponent<RectTransform>()) {
        SCOPED_TRACE(widget.object->name);
        ExpectRectNear(Canvas::ScreenRect(*rect, size), walked);
      }
    };
    ui::WalkWidgets(scene, screen, agrees);
  }
}

// The walk keeps its order of widgets between frames; every change to the tree must reach the
// next walk, and a widget moved by its fields must be laid out where it now is.
TEST(Canvas, TheWalkFollowsTheTreeAsItChanges) {
  const Vec2 screen{640, 1138};
  Scene scene;
  GameObject& root = scene.CreateObject("canvas");
  root.AddComponent<Canvas>();
  RectTransform& a = Widget(scene, &root);
  a.gameObject().name = "a";
  RectTransform& b = Widget(scene, &root);
  b.gameObject().name = "b";
  RectTransform& c = Widget(scene, &b.gameObject());
  c.gameObject().name = "c";
  GameObject& overlayRoot = scene.CreateObject("overlay");
  Canvas& overlay = overlayRoot.AddComponent<Canvas>();
  overlay.sortOrder = -1;
  scene.Load();

  struct Seen {
    std::string name;
    Rect rect;
    bool clipped;
  };
  std::vector<Seen> seen;
  auto walk = [&] {
    seen.clear();
    auto record = [&](const ui::Widget& widget, const Rect& rect, const Rect* clip, float) {
      seen.push_back({widget.object->name, rect, clip != nullptr});
    };
    ui::WalkWidgets(scene, screen, record);
    std::string names;
    for (const Seen& s : seen) names += (names.empty() ? "" : " ") + s.name;
    return names;
  };
  auto rectOf = [&](const std::string& name) {
    for (const Seen& s : seen)
      if (s.name == name) return s.rect;
    return Rect{};
  };

  EXPECT_EQ(walk(), "overlay canvas a b c");
  b.gameObject().SetActive(false);
  EXPECT_EQ(walk(), "overlay canvas a");
  b.gameObject().SetActive(true);
  c.transform().SetParent(&a.transform());
  EXPECT_EQ(walk(), "overlay canvas a c b");
  a.anchoredPosition = {50, 0};
  walk();
  ExpectRectNear(rectOf("a"), {320 - 50 + 50, 1138 / 2.0f - 50, 100, 100});
  ExpectRectNear(rectOf("c"), Canvas::ScreenRect(c, screen));
  scene.CreateObject("d", &b.gameObject());
  EXPECT_EQ(walk(), "overlay canvas a c b d");
  a.gameObject().AddComponent<ScrollRect>();
  walk();
  EXPECT_FALSE(seen[2].clipped);  // the list itself shows through the screen
  EXPECT_TRUE(seen[3].clipped);   // its content through the list
  overlay.sortOrder = 1;
  EXPECT_EQ(walk(), "canvas a c b d overlay");
  scene.Destroy(b.gameObject());
  engine::Tick(scene, 1 / 60.0f);
  EXPECT_EQ(walk(), "canvas a c overlay");
}

}  // namespace
}  // namespace engine
