// The camera and the canvas keep the whole design frame in view on any screen, and the
// safe-area panel follows the device's safe rectangle; all refit when the screen is resized.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/backend/headless/recording_render_target.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "playfield/cake.h"
#include "playfield/object_pool.h"
#include "presentation/safe_area.h"
#include "presentation/scale_camera.h"
#include "support/game_harness.h"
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
    engine::Tick(scene, support::kFrame);
  }
  explicit Screen(Vec2 size) : Screen(size, {0, 0, size.x, size.y}) {}

  void Resize(Vec2 size, Rect safeFromTop) {
    scene.application().screenSize = size;
    scene.application().safeArea = safeFromTop;
    engine::Tick(scene, support::kFrame);
  }

  engine::Scene scene;
  engine::Camera* camera = nullptr;
  engine::RectTransform* panel = nullptr;
  SafeArea* safeArea = nullptr;
};

// A screen in pixels and the orthographic size expected on it, which is half the visible height in
// world units.
struct CameraCase {
  Vec2 screen;
  float size;
};

// Tall screens show the design width and more height; wider ones the design height (1138
// pixels, size 5.69) and more width.
TEST(CameraFit, ShowsTheWholeDesignFrameOnEveryScreenShape) {
  // The design frame is 640 by 1138. On 1125 x 2436 the design width needs 640 * 2436 / 1125 =
  // 1385.8 pixels of height; rounded up to 1386, that is size 6.93. On 1080 x 2400 it is 1422.2,
  // so 1423 and size 7.115. On 1080 x 1920 it is 1137.8, which rounds up to the design height
  // itself.
  for (const auto& [screen, size] :
       {CameraCase{{1080, 1920}, 5.69f}, CameraCase{{720, 1280}, 5.69f},
        CameraCase{{1125, 2436}, 6.93f}, CameraCase{{1080, 2400}, 7.115f},
        CameraCase{{640, 900}, 5.69f}, CameraCase{{1536, 2048}, 5.69f},
        CameraCase{{2048, 1536}, 5.69f}, CameraCase{{1280, 720}, 5.69f}}) {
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

// The platform counts y down from the top, while anchors count up from the bottom, so the
// rectangle has to be flipped. With the notch, 2340 - 54 - 2202 = 84 pixels stay free at the
// bottom, and the top anchor lies at 84 + 2202 = 2286. In landscape the bottom gap is 1080 - 1059
// = 21 and the right edge is 132 + 2076 = 2208.
TEST(SafeAreaFit, AnchorsThePanelToTheSafeRectangleCountedFromTheBottom) {
  const SafeCase cases[]{
      {"whole screen", {1080, 2340}, {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
      {"notch and home bar",
       {1080, 2340},
       {0, 54, 1080, 2202},
       {0, 84 / 2340.0f},
       {1, 2286 / 2340.0f}},
      {"landscape, notch at the side",
       {2340, 1080},
       {132, 0, 2076, 1059},
       {132 / 2340.0f, 21 / 1080.0f},
       {2208 / 2340.0f, 1}},
  };
  for (const SafeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // This panel has no canvas above it, so its anchors are plain fractions of the screen, even in
    // landscape.
    Screen s(c.screen, c.safeFromTop);
    EXPECT_FLOAT_EQ(s.panel->anchorMin.x, c.anchorMin.x);
    EXPECT_FLOAT_EQ(s.panel->anchorMin.y, c.anchorMin.y);
    EXPECT_FLOAT_EQ(s.panel->anchorMax.x, c.anchorMax.x);
    EXPECT_FLOAT_EQ(s.panel->anchorMax.y, c.anchorMax.y);
    const Rect& last = s.safeArea->LastSafeArea;
    // LastSafeArea holds the flipped rectangle, with y measured from the bottom, in pixels.
    EXPECT_EQ(last, (Rect{c.safeFromTop.x, c.screen.y - c.safeFromTop.y - c.safeFromTop.h,
                          c.safeFromTop.w, c.safeFromTop.h}));
    EXPECT_EQ(s.panel->anchoredPosition, (Vec2{3, -4})) << "the designer's offsets stay";
    EXPECT_EQ(s.panel->sizeDelta, (Vec2{-10, -20}));
  }
}

// A safe rectangle and the anchors expected inside the centred frame. The screen is the same for
// each case, so it is not part of the struct.
struct WideSafeCase {
  const char* name;
  Rect safeFromTop;
  Vec2 anchorMin;
  Vec2 anchorMax;
};

// On a wide screen the anchors count in the centred frame the canvas lays out, not the screen.
TEST(SafeAreaFit, AnchorsInTheCanvasFrameOnAWideScreen) {
  const Vec2 screen{2340, 1080};
  // The frame is as high as the screen and keeps the design shape: 640 * 1080 / 1138 is about
  // 607.4 pixels wide. That leaves about 866.3 pixels on each side.
  const float frameWidth = 640 * 1080 / 1138.0f;
  const float left = (screen.x - frameWidth) / 2;
  // In the first case the safe area runs from x 132 to 2208 and the frame from about 866 to 1474,
  // so the sides stay at 0 and 1 and just the 21 pixels at the bottom count. In the second, the
  // cut reaches 60 pixels into the frame, so the left anchor is 60 / 607.4, about 0.099. Its
  // rectangle runs past the right edge, where the anchor must stop at 1.
  const WideSafeCase cases[]{
      {"notch and home bar beside the frame", {132, 0, 2076, 1059}, {0, 21 / 1080.0f}, {1, 1}},
      {"a cut into the frame", {left + 60, 0, 2340, 1080}, {60 / frameWidth, 0}, {1, 1}},
  };
  for (const WideSafeCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene scene;
    scene.application().screenSize = screen;
    scene.application().safeArea = c.safeFromTop;
    engine::GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    // Being a child of the canvas is what makes the anchors count in the frame here.
    engine::GameObject& panelObject = scene.CreateObject("panel", &canvas);
    auto& panel = panelObject.AddComponent<engine::RectTransform>();
    panelObject.AddComponent<SafeArea>();
    // No frame is ticked, so the anchors must be right as soon as the scene has loaded.
    scene.Load();
    EXPECT_NEAR(panel.anchorMin.x, c.anchorMin.x, 1e-5f);
    EXPECT_NEAR(panel.anchorMin.y, c.anchorMin.y, 1e-5f);
    EXPECT_NEAR(panel.anchorMax.x, c.anchorMax.x, 1e-5f);
    EXPECT_NEAR(panel.anchorMax.y, c.anchorMax.y, 1e-5f);
  }
}

TEST(ScreenResize, RefitsTheCameraAndTheSafeArea) {
  Screen s({1080, 2340}, {0, 54, 1080, 2202});
  s.Resize({2048, 1536}, {0, 0, 2048, 1536});
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 5.69f);
  EXPECT_EQ(s.panel->anchorMin, (Vec2{0, 0}));
  EXPECT_EQ(s.panel->anchorMax, (Vec2{1, 1}));

  s.Resize({1125, 2436}, {0, 132, 1125, 2202});
  EXPECT_FLOAT_EQ(s.camera->orthographicSize, 6.93f);
  EXPECT_FLOAT_EQ(s.panel->anchorMin.y, 102 / 2436.0f);
  EXPECT_FLOAT_EQ(s.panel->anchorMax.y, 2304 / 2436.0f);

  // The same screen with the notch moved to the side, as a browser reports it without a resize.
  s.Resize({1125, 2436}, {132, 0, 993, 2436});
  EXPECT_FLOAT_EQ(s.panel->anchorMin.x, 132 / 1125.0f);
  EXPECT_FLOAT_EQ(s.panel->anchorMin.y, 0);
  EXPECT_FLOAT_EQ(s.panel->anchorMax.y, 1);
}

// The whole game on a screen of the given size. The harness builds it on its own small screen;
// the next frame refits it, as after a window resize.
class GameOnScreen {
 public:
  explicit GameOnScreen(Vec2 size) { Resize(size); }

  void Resize(Vec2 size) {
    h.scene.application().screenSize = size;
    h.scene.application().safeArea = {0, 0, size.x, size.y};
    frame_.SetSize(size);
    h.Tick();
  }
  Vec2 screen() { return h.scene.application().screenSize; }
  // The design frame on screen: the canvas's, which the camera shares.
  Rect Frame() {
    float left = h.ui().canvas->Left(screen());
    return {left, 0, screen().x - 2 * left, screen().y};
  }
  Rect WidgetRect(const engine::Component* widget) {
    return engine::Canvas::ScreenRect(*widget->gameObject().GetComponent<engine::RectTransform>(),
                                      screen());
  }
  const engine::RecordingRenderTarget& Draw() {
    engine::Draw(h.scene, frame_);
    return frame_;
  }
  // Where the last frame drew the first sprite with this path (empty if it drew none).
  Rect Drawn(const std::string& path) {
    for (const auto& sprite : Draw().sprites()) {
      if (sprite.path == path) return sprite.dest;
    }
    ADD_FAILURE() << "nothing drawn with " << path;
    return {};
  }
  // The span of every sprite the last frame drew with this path: a backdrop and its tiles.
  Rect DrawnSpan(const std::string& path) {
    Rect span;
    bool any = false;
    for (const auto& sprite : Draw().sprites()) {
      if (sprite.path != path) continue;
      const Rect& d = sprite.dest;
      if (!any) {
        span = d;
        any = true;
        continue;
      }
      const float right = std::max(span.x + span.w, d.x + d.w);
      const float bottom = std::max(span.y + span.h, d.y + d.h);
      span.x = std::min(span.x, d.x);
      span.y = std::min(span.y, d.y);
      span.w = right - span.x;
      span.h = bottom - span.y;
    }
    if (!any) ADD_FAILURE() << "nothing drawn with " << path;
    return span;
  }

  GameHarness h;

 private:
  engine::RecordingRenderTarget frame_;
};

// Within half a pixel of rounding.
bool Inside(const Rect& outer, const Rect& r) {
  constexpr float kSlack = 0.5f;
  return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack &&
         r.x + r.w <= outer.x + outer.w + kSlack && r.y + r.h <= outer.y + outer.h + kSlack;
}

std::string Describe(const Rect& r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h) + "}";
}

void ExpectInside(const Rect& outer, const Rect& r, const std::string& what) {
  EXPECT_TRUE(Inside(outer, r)) << what << " " << Describe(r) << " outside " << Describe(outer);
}

// Touching edges do not count as overlapping.
void ExpectApart(const Rect& a, const Rect& b, const std::string& what) {
  // Two rectangles count as overlapping when the shared part is at least half a pixel in both
  // directions. A long shared edge with almost no depth is still apart.
  Rect shared = a.Intersection(b);
  EXPECT_TRUE(shared.w < 0.5f || shared.h < 0.5f)
      << what << ": " << Describe(a) << " and " << Describe(b);
}

// Pairs a widget with the name used in failure messages. The pointer is to the base Component, so
// labels, buttons and transforms fit in one list.
struct Named {
  std::string name;
  const engine::Component* widget;
};

void ExpectMenuFits(GameOnScreen& g) {
  SCOPED_TRACE("main menu");
  Rect frame = g.Frame();
  Rect window{0, 0, g.screen().x, g.screen().y};
  const MainMenuUi& menu = g.h.ui().mainMenu;
  const Named buttons[] = {{"play", menu.play.button},
                           {"challenges", menu.challenges.button},
                           {"shop", menu.shop.button},
                           {"options", menu.options.button},
                           {"leaderboard", menu.leaderboard.button}};
  for (const auto& [name, button] : buttons) {
    ExpectInside(frame, g.WidgetRect(button), name);
    for (const engine::Component* above : {menu.logo, menu.scoreCard}) {
      ExpectApart(g.WidgetRect(above), g.WidgetRect(button), name);
    }
  }
  ExpectInside(frame, g.WidgetRect(menu.logo), "logo");
  // Nothing of the play field shows beside the menu: the picture, tiled at the frame's scale
  // beside it, and the wash cover the window.
  ExpectInside(g.DrawnSpan(menu.background->sprite.path), window, "menu background");
  ExpectInside(g.WidgetRect(g.h.ui().overlay.wash), window, "fader wash");
  // Beside the frame the picture keeps the frame's scale: as tall as the window, not grown to
  // its width (which would crop its top and blow its props up).
  if (frame.x > 0.5f) {
    EXPECT_NEAR(g.WidgetRect(menu.background).h, window.h, 0.5f);
  }
}

void ExpectPlayfieldFits(GameOnScreen& g) {
  SCOPED_TRACE("playing");
  Rect frame = g.Frame();
  // The sprites' places come from a real draw through the camera, while the HUD's come from the
  // canvas. Comparing the two shows whether they share one frame.
  Rect dispenser = g.Drawn("playfield/dispenser_exterior.svg");
  Rect belt = g.Drawn("playfield/belt.svg");
  ExpectInside(frame, dispenser, "dispenser");
  // The belt may be wider than the frame but must reach both its sides, so this is the reverse of
  // the inside check used for the dispenser.
  EXPECT_TRUE(belt.x <= frame.x && belt.x + belt.w >= frame.x + frame.w)
      << "the belt spans the frame";
  EXPECT_TRUE(belt.y >= 0 && belt.y + belt.h <= frame.h) << "belt " << Describe(belt);
  const HudUi& ui = g.h.ui().hud;
  std::vector<Named> hud{{"score", ui.score},
                         {"time", ui.time},
                         {"stage panel", ui.stagePanel->GetComponent<engine::RectTransform>()},
                         {"stage number", ui.runNumber},
                         {"pause", ui.pause.button}};
  // The next-cake panel is checked when it is visible, since a hidden one cannot cover anything.
  if (g.h.Visible(ui.nextCakePanel))
    hud.push_back({"next cake", ui.nextCakePanel->GetComponent<engine::RectTransform>()});
  for (const auto& [name, widget] : hud) {
    Rect r = g.WidgetRect(widget);
    ExpectInside(frame, r, name);
    ExpectApart(r, dispenser, name + " and the dispenser");
    ExpectApart(r, belt, name + " and the belt");
  }
}

// A cake is drawn where the camera says it is: the drawn centre maps back to its world point.
void ExpectCakesDrawnWhereTheyAre(GameOnScreen& g) {
  engine::Camera& camera = *engine::Camera::Main(g.h.scene);
  const engine::RecordingRenderTarget& drawn = g.Draw();
  int checked = 0;
  for (engine::GameObject* object : g.h.game.cakePull->cakeList.items()) {
    if (!object->activeInHierarchy()) continue;
    const engine::SpriteRenderer& art = object->GetComponent<Cake>()->cakeRendererExterior;
    Vec2 world = art.transform().position();
    bool found = false;
    for (const auto& sprite : drawn.sprites()) {
      Vec2 back = camera.ScreenToWorld(sprite.dest.Center(), g.screen());
      found = found || (sprite.path == art.sprite.path && std::abs(back.x - world.x) < 0.01f &&
                        std::abs(back.y - world.y) < 0.01f);
    }
    EXPECT_TRUE(found) << "cake at " << world.x << ", " << world.y;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no cake on the belt to look at";
}

// A press where the pause button is drawn reaches it.
void ExpectPauseAnswersWhereDrawn(GameOnScreen& g) {
  Rect icon = g.Drawn("ui/icon_pause.svg");
  // The press is queued at the icon's drawn centre and handled by the next tick, so drawing and
  // hit testing must agree on where the button is.
  g.h.scene.input().QueuePointerDown(icon.Center());
  g.h.Tick();
  EXPECT_EQ(g.h.gm().estadoJuego, GameManager::estado::PAUSED);
}

// A screen over the play field hides it whole: after the last of the play field's sprites comes
// an opaque one that covers the window, so no belt or dispenser shows faintly through the wash.
void ExpectPlayfieldHidden(GameOnScreen& g, const std::string& screen) {
  SCOPED_TRACE(screen);
  const auto& sprites = g.Draw().sprites();
  // The wall, belt and dispenser; cake art shows in the challenge list's rows too.
  const auto inPlayfield = [](const engine::RecordingRenderTarget::SpriteItem& s) {
    return s.path.starts_with("playfield/") && !s.path.starts_with("playfield/cake");
  };
  const auto last = std::find_if(sprites.rbegin(), sprites.rend(), inPlayfield);
  ASSERT_NE(last, sprites.rend()) << "no play field drawn behind the screen";
  const Rect window{0, 0, g.screen().x, g.screen().y};
  const bool covered = std::any_of(last.base(), sprites.end(), [&](const auto& s) {
    return s.color.a >= 1.0f && Inside(s.dest, window);
  });
  EXPECT_TRUE(covered) << "the play field shows through above " << last->path;
}

struct MenuOverPlayfield {
  const char* name;
  void (*open)(GameHarness&);
};

TEST(GameOnEveryScreenShape, ScreensOverThePlayFieldHideIt) {
  const MenuOverPlayfield screens[]{
      {"options", [](GameHarness& h) { h.gm().OptionMenu(); }},
      {"shop", [](GameHarness& h) { h.gm().AbrirTienda(); }},
      {"challenges", [](GameHarness& h) { h.gm().MenuRetos(); }},
      {"pause",
       [](GameHarness& h) {
         h.StartPlaying();
         h.Advance(2);
         h.gm().Pausa();
       }},
  };
  for (const Vec2 size : {Vec2{1080, 1920}, Vec2{1080, 2400}, Vec2{1920, 1080}}) {
    for (const MenuOverPlayfield& screen : screens) {
      SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" +
                   std::to_string(static_cast<int>(size.y)));
      GameOnScreen g(size);
      screen.open(g.h);
      g.h.Advance(1);  // the screen's panel has come in
      ExpectPlayfieldHidden(g, screen.name);
    }
  }
}

// A named run of the game over one or more screen sizes, so that one test body covers both fixed
// screens and resizes.
struct ShapeCase {
  const char* name;
  std::vector<Vec2> screens;  // the game starts on the first; later ones are resizes mid-run
};

TEST(GameOnEveryScreenShape, KeepsMenuPlayfieldAndHudInsideTheFrameWithoutOverlap) {
  const ShapeCase cases[]{
      {"phone", {{1080, 1920}}},
      {"tall phone", {{1080, 2400}}},
      {"notched tall phone", {{1125, 2436}}},
      {"tablet", {{1536, 2048}}},
      {"landscape", {{1280, 720}}},
      {"landscape full HD", {{1920, 1080}}},
      {"resized mid-run", {{1080, 1920}, {1920, 1080}, {1536, 2048}}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameOnScreen g(c.screens.front());
    // The menu is checked first, since starting a run leaves it.
    ExpectMenuFits(g);
    g.h.StartPlaying();
    // Gives the dispenser time to put cakes on the belt, which the cake check needs.
    g.h.Advance(4);
    // Starts at 1 because the game already opened on the first size. With a single screen the loop
    // does nothing.
    for (std::size_t i = 1; i < c.screens.size(); ++i) g.Resize(c.screens[i]);
    ExpectPlayfieldFits(g);
    ExpectCakesDrawnWhereTheyAre(g);
    // This comes last because it leaves the game paused.
    ExpectPauseAnswersWhereDrawn(g);
  }
}

}  // namespace
