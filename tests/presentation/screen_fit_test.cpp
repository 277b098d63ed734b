// The camera keeps the design width in view on any screen, and the safe-area panel follows the
// device's safe rectangle; both refit when the screen is resized.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "presentation/safe_area.h"
#include "presentation/scale_camera.h"
#include "support/recorder.h"

namespace {

using engine::Rect;
using engine::Vec2;

struct Screen {
  Screen(Vec2 size, Rect safeFromTop) {
    scene.application().screenSize = size;
    scene.application().safeArea = safeFromTop;
    engine::GameObject& cameraObject = scene.CreateObject("camera");
    camera = &cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<ScaleCamera>();
    engine::GameObject& panelObject = scene.CreateObject("panel");
    panel = &panelObject.AddComponent<engine::RectTransform>();
    panel->anchoredPosition = {3, -4};
    panel->sizeDelta = {-10, -20};
    safeArea = &panelObject.AddComponent<SafeArea>();
    scene.Load();
    scene.Tick(support::kFrame);
  }
  explicit Screen(Vec2 size) : Screen(size, {0, 0, size.x, size.y}) {}

  void Resize(Vec2 size, Rect safeFromTop) {
    scene.application().screenSize = size;
    scene.application().safeArea = safeFromTop;
    scene.Tick(support::kFrame);
  }

  engine::Scene scene;
  engine::Camera* camera = nullptr;
  engine::RectTransform* panel = nullptr;
  SafeArea* safeArea = nullptr;
};

struct CameraCase {
  Vec2 screen;
  float size;
};

TEST(CameraFit, ShowsTheDesignWidthOnEveryScreenShape) {
  for (const auto& [screen, size] : {CameraCase{{1080, 1920}, 5.69f}, CameraCase{{720, 1280}, 5.69f},
                                     CameraCase{{1125, 2436}, 6.93f}, CameraCase{{640, 900}, 4.5f},
                                     CameraCase{{1536, 2048}, 4.27f}, CameraCase{{2048, 1536}, 2.4f}}) {
    Screen s(screen);
    EXPECT_FLOAT_EQ(s.camera->orthographicSize, size) << screen.x << " x " << screen.y;
  }
}

struct SafeCase {
  const char* name;
  Vec2 screen;
  Rect safeFromTop;  // as the platform gives it: pixels, y down from the top left
  Vec2 anchorMin;
  Vec2 anchorMax;
};

TEST(SafeAreaFit, AnchorsThePanelToTheSafeRectangleCountedFromTheBottom) {
  const SafeCase cases[]{
      {"whole screen", {1080, 2340}, {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
      {"notch and home bar", {1080, 2340}, {0, 54, 1080, 2202}, {0, 84 / 2340.0f}, {1, 2286 / 2340.0f}},
      {"landscape, notch at the side", {2340, 1080}, {132, 0, 2076, 1059}, {132 / 2340.0f, 21 / 1080.0f},
       {2208 / 2340.0f, 1}},
  };
  for (const SafeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s(c.screen, c.safeFromTop);
    EXPECT_FLOAT_EQ(s.panel->anchorMin.x, c.anchorMin.x);
    EXPECT_FLOAT_EQ(s.panel->anchorMin.y, c.anchorMin.y);
    EXPECT_FLOAT_EQ(s.panel->anchorMax.x, c.anchorMax.x);
    EXPECT_FLOAT_EQ(s.panel->anchorMax.y, c.anchorMax.y);
    const Rect& last = s.safeArea->LastSafeArea;
    EXPECT_EQ(last, (Rect{c.safeFromTop.x, c.screen.y - c.safeFromTop.y - c.safeFromTop.h,
                          c.safeFromTop.w, c.safeFromTop.h}));
    EXPECT_EQ(s.panel->anchoredPosition, (Vec2{3, -4})) << "the designer's offsets stay";
    EXPECT_EQ(s.panel->sizeDelta, (Vec2{-10, -20}));
  }
}

TEST(ScreenResize, RefitsTheCameraAndTheSafeArea) {
  Screen s({1080, 2340}, {0, 54, 1080, 2202});
  s.Resize({2048, 1536}, {0, 0, 2048, 1536});
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 2.4f);
  EXPECT_EQ(s.panel->anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(s.panel->anchorMax, (Vec2{1, 1}));

  s.Resize({1125, 2436}, {0, 132, 1125, 2202});
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 6.93f);
  EXPECT_FLOAT_EQ(s.panel->anchorMin.y, 102 / 2436.0f);
  EXPECT_FLOAT_EQ(s.panel->anchorMax.y, 2304 / 2436.0f);
}

}  // namespace
