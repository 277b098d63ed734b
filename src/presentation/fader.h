// The overlay behind the menus: two overlay images and a frame, faded in and out by their alpha
// only (their colours stay the designer's), or switched at once.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class Fader : public engine::Behaviour {
 public:
  engine::Image* fader = nullptr;
  engine::Image* fader2 = nullptr;
  engine::Image* marco = nullptr;

  void FaderIn(float speed);   // transparent to opaque; the object must be active
  void FaderOut(float speed);  // opaque to transparent, then the object is deactivated
  engine::Routine FadeImage(bool fadeAway, float speed);
  void FadeToBlack();
  void FadeToClear();  // then the object is deactivated

 private:
  void SetAlpha(float alpha);
};
