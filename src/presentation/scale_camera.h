// Sizes the game camera so that the whole design frame is visible on any screen shape: on a
// screen taller than the frame the full design width shows and the visible height follows the
// screen; on a wider one (tablets, landscape) the full design height shows and the frame sits in
// the middle. A resized window counts as a new screen.
#pragma once

#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/render/camera.h"

class ScaleCamera : public engine::Behaviour {
 public:
  int nativeWidth = 640;
  int nativeHeight = 1138;  // the design width at 9:16, as the width fit rounds it
  float pixelToUnits = 100;

  void Awake() override;
  void Start() override { SizeByWidth(); }
  void Update() override;
  void SizeByWidth();

 private:
  engine::Camera* camara = nullptr;
  engine::Vec2 sizedFor_;
};
