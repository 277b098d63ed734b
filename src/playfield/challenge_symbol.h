// In a challenge the dispenser wears the colour that counts; while the symbol switch is on it
// also shows that colour's symbol, so the cakes to fill are known without telling colours apart.
#pragma once

#include "cosmetics/cake_colors.h"
#include "engine/core/behaviour.h"
#include "engine/render/sprite_renderer.h"

class PlayerSettings;
class PlayfieldRun;

class ChallengeSymbol : public engine::Behaviour {
 public:
  struct Deps {
    const PlayfieldRun& run;         // whether a challenge is played, and its colour
    const PlayerSettings& settings;  // the symbol switch
    const CakeColorsDB& colours;
    engine::SpriteRenderer& simbolo;
  };
  explicit ChallengeSymbol(const Deps& deps) : d_(deps) {}

  const engine::SpriteRenderer& simbolo() const { return d_.simbolo; }

  // Every frame, since both the run and the switch (from the pause screen) may change it.
  void Update() override;

 private:
  Deps d_;
};
