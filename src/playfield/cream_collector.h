// Catches the drops that miss every cake, with a splash and a puff.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/one_shot.h"

class CreamCollector : public engine::Behaviour {
 public:
  struct Deps {
    engine::ParticleEffect& particulas;  // the splash
    engine::OneShot& puff;               // a soft puff rises where the drop missed...
    engine::Transform& puffAt;           // ...from this anchor, moved to the drop
  };
  explicit CreamCollector(const Deps& deps) : d_(deps) {}

  void Awake() override { d_.particulas.Stop(); }
  void OnEnable() override { d_.particulas.Stop(); }
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;

 private:
  Deps d_;
};
