// Sizes the game camera so that the full design width is visible on any screen shape; the
// visible height follows the screen. A resized window counts as a new screen.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"

class ScaleCamera : public engine::Behaviour {
 public:
  int nativeWidth = 640;
  float pixelToUnits = 100;

  void Awake() override;
  void Start() override { SizeByWidth(); }
  void Update() override;
  void SizeByWidth();

 private:
  engine::Camera* camara = nullptr;
  engine::Vec2 sizedFor_;
};
