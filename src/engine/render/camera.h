// Orthographic camera: shows `orthographicSize` world units above and below its position.
#pragma once

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 6.4f;
  Color background{0.98f, 0.93f, 0.88f, 1};

  // Screen pixels (y down) of a world point, for a screen of the given size.
  Vec2 WorldToScreen(Vec2 world, Vec2 screen) const;
  Vec2 ScreenToWorld(Vec2 pixel, Vec2 screen) const;
  float PixelsPerUnit(Vec2 screen) const { return screen.y / (2 * orthographicSize); }

  // The first camera of the scene.
  static Camera* Main(class Scene& scene);

 private:
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace engine
