// Catches the drops that miss every cake, with a splash.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/particle_effect.h"

class CreamCollector : public engine::Behaviour {
 public:
  engine::ParticleEffect* particulas = nullptr;

  void Awake() override { particulas->Stop(); }
  void OnEnable() override { particulas->Stop(); }
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;
};
