// In a challenge the dispenser wears the colour that counts; while the symbol switch is on it
// also shows that colour's symbol, so the cakes to fill are known without telling colours apart.
#pragma once

#include "cosmetics/cake_colors.h"
#include "engine/core/behaviour.h"
#include "engine/render/sprite_renderer.h"

class ChallengeSymbol : public engine::Behaviour {
 public:
  engine::SpriteRenderer* simbolo = nullptr;
  const CakeColorsDB* colorsDB = nullptr;

  // Every frame, since both the run and the switch (from the pause screen) may change it.
  void Update() override;
};
