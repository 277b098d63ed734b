// Catches the drops that miss every cake, with a splash and a puff.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/one_shot.h"

class CreamCollector : public engine::Behaviour {
 public:
  engine::ParticleEffect* particulas = nullptr;
  engine::OneShot* puff = nullptr;      // a soft puff rises where the drop missed...
  engine::Transform* puffAt = nullptr;  // ...from this anchor, moved to the drop

  void Awake() override { particulas->Stop(); }
  void OnEnable() override { particulas->Stop(); }
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;
};
