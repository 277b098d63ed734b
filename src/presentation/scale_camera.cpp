/*
 * Derives the camera's orthographic size from the screen size, and again whenever that size
 * changes.
 */
#include "presentation/scale_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

void ScaleCamera::Awake() { camara = gameObject().GetComponent<engine::Camera>(); }

void ScaleCamera::Update() {
  if (!(application().screenSize == sizedFor_)) SizeByWidth();
}

void ScaleCamera::SizeByWidth() {
  engine::Vec2 screen = application().screenSize;
  sizedFor_ = screen;
  // A 1080 by 2400 screen gives ceil(640 / 1080 * 2400) = 1423 pixels, above the 1138 minimum, so
  // the size becomes 7.115.
  float heightPixels = std::max(std::ceil(static_cast<float>(nativeWidth) / screen.x * screen.y),
                                static_cast<float>(nativeHeight));
  camara->orthographicSize = heightPixels / pixelToUnits * 0.5f;
}
