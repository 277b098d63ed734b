// A token that rides the belt like a cake and swallows the drops that reach it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody2d.h"

class PlayfieldRun;

class Continue : public engine::Behaviour {
 public:
  struct Deps {
    PlayfieldRun& run;  // its speed; counts the token among the cakes on the belt
    engine::Rigidbody2D& body;
  };
  explicit Continue(const Deps& deps) : run_(deps.run), rg(deps.body) {}

  float velocidad = 0;
  bool full = false;

  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

 private:
  PlayfieldRun& run_;
  engine::Rigidbody2D& rg;
};
