#include "presentation/switch_icon.h"

void SwitchIcon::Update() {
  int now = isOff() ? 1 : 0;
  if (now == shown_) return;  // sprites are only swapped on a change
  shown_ = now;
  image->sprite = now ? off : on;
  track->color = now ? trackOff : trackOn;
  knob->anchoredPosition = now ? knobOff : knobOn;
  knobImage->color = now ? engine::Color::White() : knobOnColour;
}
