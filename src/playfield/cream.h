// A pooled drop of cream: falls from the nozzle until it touches a cake or the cream collector,
// and tells the game controller every time it disappears.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody2d.h"

class PlayfieldRun;
class SoundManager;

class Cream : public engine::Behaviour {
 public:
  struct Deps {
    PlayfieldRun& run;  // its level sizes the drop; it hears of every drop gone
    SoundManager& sounds;
    engine::Rigidbody2D& body;
  };
  explicit Cream(const Deps& deps) : run_(deps.run), sounds_(deps.sounds), rg(deps.body) {}

  float velocidad = -9;  // vertical speed at release, units per second
  // Fired while the stock was above 0: a run out of cream waits for this drop, which may still
  // fill the last cake, but never for drops tapped out of an empty dispenser.
  bool conCrema = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

  float DropSize();  // by level: smaller drops on later levels

 private:
  PlayfieldRun& run_;
  SoundManager& sounds_;
  engine::Rigidbody2D& rg;
};
