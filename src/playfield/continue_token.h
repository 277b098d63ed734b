// A token that rides the belt like a cake and swallows the drops that reach it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/physics/rigidbody2d.h"

class Continue : public engine::Behaviour {
 public:
  float velocidad = 0;
  bool full = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

 private:
  engine::Rigidbody2D* rg = nullptr;
};
