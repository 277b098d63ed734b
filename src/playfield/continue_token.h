// A token that rides the belt like a cake and swallows the drops that reach it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody2d.h"

class PlayfieldRun;

class Continue : public engine::Behaviour {
 public:
  explicit Continue(PlayfieldRun& run) : run_(run) {}

  float velocidad = 0;
  bool full = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

 private:
  PlayfieldRun& run_;  // counts the token among the cakes on the belt
  engine::Rigidbody2D* rg = nullptr;
};
