/*
 * Registers sprite renderers and cameras with their scene while attached, and converts between
 * world units and screen pixels.
 */
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

void SpriteRenderer::OnAttach() { scene().Registry<SpriteRenderer>().push_back(this); }
void SpriteRenderer::OnDetach() { scene().Unregister(this); }

Vec2 SpriteRenderer::WorldSize() const {
  Vec2 scale = transform().lossyScale();
  // A 200 px wide sprite at scale 0.5 is 1 unit wide.
  return {sprite.pixelSize.x / 100.0f * scale.x, sprite.pixelSize.y / 100.0f * scale.y};
}

void Camera::OnAttach() { scene().Registry<Camera>().push_back(this); }
void Camera::OnDetach() { scene().Unregister(this); }

Camera* Camera::Main(Scene& scene) {
  auto& cameras = scene.Registry<Camera>();
  return cameras.empty() ? nullptr : cameras.front();
}

Vec2 Camera::WorldToScreen(Vec2 world, Vec2 screen) const {
  float ppu = PixelsPerUnit(screen);
  Vec2 rel = world - transform().position();
  // Y is subtracted because world y points up and screen y down. On a 720 by 1280 screen with
  // orthographicSize 6.4 a unit is 100 px, so a point (1, 2) from the camera lands at (460, 440).
  return {screen.x / 2 + rel.x * ppu, screen.y / 2 - rel.y * ppu};
}

Vec2 Camera::ScreenToWorld(Vec2 pixel, Vec2 screen) const {
  float ppu = PixelsPerUnit(screen);
  // The exact inverse of WorldToScreen, so a change to one needs the same in the other. The screen
  // height must not be zero, as ppu divides here.
  return transform().position() +
         Vec2{(pixel.x - screen.x / 2) / ppu, (screen.y / 2 - pixel.y) / ppu};
}

}  // namespace engine
