// What a scene draws follows the tree from frame to frame: objects switched on, off or destroyed,
// world labels told apart from the widgets' labels, in sorting order.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
