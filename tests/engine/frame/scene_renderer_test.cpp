// What a scene draws follows the tree from frame to frame: objects switched on, off or destroyed,
// world labels told apart from the widgets' labels, in sorting order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/headless/recording_render_target.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

SpriteRenderer& WorldSprite(Scene& scene, const std::string& path, int order) {
  auto& r = scene.CreateObject(path).AddComponent<SpriteRenderer>();
  r.sprite.path = path;
  r.sortingOrder = order;
  return r;
}

std::string Drawn(Scene& scene, RecordingRenderTarget& target) {
  engine::Draw(scene, target);
  std::string drawn;
  for (const auto& sprite : target.sprites()) drawn += sprite.path + " ";
  for (const auto& text : target.texts()) drawn += "'" + text.text + "' ";
  return drawn;
}

TEST(SceneDraw, FollowsTheTreeFromFrameToFrame) {
  Scene scene;
  scene.CreateObject("camera").AddComponent<Camera>();
  SpriteRenderer& belt = WorldSprite(scene, "belt", 0);
  SpriteRenderer& cake = WorldSprite(scene, "cake", 2);
  SpriteRenderer& drop = WorldSprite(scene, "drop", 1);
  drop.gameObject().SetActive(false);
  auto& sign = scene.CreateObject("sign").AddComponent<TextLabel>();
  sign.text = "world";
  sign.sortingOrder = 3;
  GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  GameObject& title = scene.CreateObject("title", &canvas);
  title.AddComponent<RectTransform>();
  title.AddComponent<TextLabel>().text = "widget";
  scene.Load();
  RecordingRenderTarget target;

  EXPECT_EQ(Drawn(scene, target), "belt cake 'world' 'widget' ");
  drop.gameObject().SetActive(true);
  EXPECT_EQ(Drawn(scene, target), "belt drop cake 'world' 'widget' ");
  cake.enabled = false;
  belt.sortingOrder = 5;
  EXPECT_EQ(Drawn(scene, target), "drop belt 'world' 'widget' ");
  cake.enabled = true;
  scene.Destroy(drop.gameObject());
  engine::Tick(scene, 1 / 60.0f);
  EXPECT_EQ(Drawn(scene, target), "cake belt 'world' 'widget' ");
  // A label given a layout rectangle becomes a widget, drawn by its canvas only.
  sign.transform().SetParent(&canvas.transform());
  sign.gameObject().AddComponent<RectTransform>();
  EXPECT_EQ(Drawn(scene, target), "cake belt 'widget' 'world' ");
}

// A disabled button reads as disabled as a whole: its face, the icon and caption inside it; a
// widget beside it keeps its colours, and so does the button once enabled again.
TEST(SceneDraw, ADisabledButtonFadesWithEverythingInIt) {
  Scene scene;
  GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  GameObject& face = scene.CreateObject("face", &canvas);
  face.AddComponent<RectTransform>();
  face.AddComponent<Image>().sprite.path = "face";
  Button& button = face.AddComponent<Button>();
  GameObject& icon = scene.CreateObject("icon", &face);
  icon.AddComponent<RectTransform>();
  icon.AddComponent<Image>().sprite.path = "icon";
  GameObject& caption = scene.CreateObject("caption", &face);
  caption.AddComponent<RectTransform>();
  caption.AddComponent<TextLabel>().color = Color::White();
  GameObject& beside = scene.CreateObject("beside", &canvas);
  beside.AddComponent<RectTransform>();
  beside.AddComponent<Image>().sprite.path = "beside";
  scene.Load();
  for (bool interactable : {false, true}) {
    SCOPED_TRACE(interactable ? "enabled" : "disabled");
    button.interactable = interactable;
    RecordingRenderTarget target;
    engine::Draw(scene, target);
    const Color faded = Color::White() * button.disabledTint;
    const Color shown = interactable ? Color::White() : faded;
    ASSERT_EQ(target.sprites().size(), 3u);
    EXPECT_EQ(target.sprites()[0].color, shown);           // face
    EXPECT_EQ(target.sprites()[1].color, shown);           // icon
    EXPECT_EQ(target.sprites()[2].color, Color::White());  // beside
    ASSERT_EQ(target.texts().size(), 1u);
    EXPECT_EQ(target.texts()[0].color, shown);
  }
}

// A tiled backdrop on a landscape window: the middle tile in the frame, mirrored tiles beside it
// out to both edges, each meeting its neighbour; on a portrait window the middle one alone.
TEST(SceneDraw, ATiledBackdropRepeatsMirroredAcrossAWideWindow) {
  for (const Vec2 screen : {Vec2{1920, 1080}, Vec2{1080, 1920}}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Scene scene;
    scene.application().screenSize = screen;
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    GameObject& picture = scene.CreateObject("picture", &canvas);
    auto& rect = picture.AddComponent<RectTransform>();
    rect.coversWindow = rect.tilesAcross = true;
    picture.AddComponent<Image>().sprite.path = "picture";
    scene.Load();
    RecordingRenderTarget target(screen);
    engine::Draw(scene, target);
    const auto& drawn = target.sprites();
    ASSERT_FALSE(drawn.empty());
    const Rect middle = drawn[0].dest;
    EXPECT_NEAR(middle.Center().x, screen.x / 2, 0.5f);
    float leftmost = middle.x, rightmost = middle.x + middle.w;
    for (std::size_t i = 1; i < drawn.size(); ++i) {
      const Rect& d = drawn[i].dest;
      EXPECT_NEAR(d.h, middle.h, 0.01f);
      const float fromMiddle = std::abs(d.Center().x - middle.Center().x) / middle.w;
      EXPECT_NEAR(fromMiddle, std::round(fromMiddle), 0.01f) << "tiles meet edge to edge";
      EXPECT_EQ(drawn[i].flipX, static_cast<int>(std::round(fromMiddle)) % 2 == 1);
      leftmost = std::min(leftmost, d.x);
      rightmost = std::max(rightmost, d.x + d.w);
    }
    EXPECT_LE(leftmost, 0);
    EXPECT_GE(rightmost, screen.x);
    if (screen.x < screen.y) {
      EXPECT_EQ(drawn.size(), 1u);
    }
  }
}

// What the scene would draw once its hidden parts show: every world sprite and every widget's
// image, on inactive objects and panels too, at the very box their draw gives them then.
TEST(SceneDraw, ForeseesEverySpriteAtTheBoxItWillBeDrawnIn) {
  Scene scene;
  scene.CreateObject("camera").AddComponent<Camera>();
  SpriteRenderer& belt = WorldSprite(scene, "belt", 0);
  belt.transform().localScale = {2, 0.5f};
  SpriteRenderer& cake = WorldSprite(scene, "cake", 1);
  cake.transform().localPosition = {1.5f, -2};
  cake.gameObject().SetActive(false);
  GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  GameObject& shown = scene.CreateObject("shown", &canvas);
  shown.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {0, -300}, {400, 120});
  shown.AddComponent<Image>().sprite.path = "button";
  GameObject& panel = scene.CreateObject("panel", &canvas);
  panel.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {900, 0}, {600, 800});
  panel.AddComponent<Image>().sprite.path = "panel";
  GameObject& icon = scene.CreateObject("icon", &panel);
  icon.AddComponent<RectTransform>().Place({0, 1}, {60, -60}, {80, 80});
  icon.AddComponent<Image>().sprite.path = "icon";
  panel.SetActive(false);
  scene.Load();

  RecordingRenderTarget target;
  EXPECT_EQ(Drawn(scene, target), "belt button ");
  engine::Foresee(scene, target);
  std::string foreseen;
  for (const auto& sprite : target.foreseen()) foreseen += sprite.path + " ";
  EXPECT_EQ(foreseen, "belt cake button panel icon ");

  cake.gameObject().SetActive(true);
  panel.SetActive(true);
  engine::Draw(scene, target);
  ASSERT_EQ(target.sprites().size(), target.foreseen().size());
  for (const auto& drawn : target.sprites()) {
    SCOPED_TRACE(drawn.path);
    auto same = std::find_if(target.foreseen().begin(), target.foreseen().end(),
                             [&](const auto& f) { return f.path == drawn.path; });
    ASSERT_NE(same, target.foreseen().end());
    EXPECT_EQ(same->dest, drawn.dest);
  }
}

}  // namespace
}  // namespace engine
