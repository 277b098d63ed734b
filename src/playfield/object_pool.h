// The two pools: every cake and every drop is made once before the first frame, then handed out
// (the lowest free index first) and taken back by deactivation only. Each pool is given the
// template it makes its items by, which the assembly hands what every item needs.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"

class PlayfieldRun;

// The list and hand-out rules the two pools share.
class PoolList {
 public:
  // Makes `count` fresh, inactive items from the prefab, before the pool's first frame.
  void Build(engine::Scene& scene, const engine::Prefab& itemTemplate, int count);
  engine::GameObject* FirstFree() const;  // null when every item is in use
  bool AnyInUse() const;
  void DeactivateAll();  // in list order, active or not
  const std::vector<engine::GameObject*>& items() const { return items_; }

 private:
  std::vector<engine::GameObject*> items_;
};

// The cake pool, whose own position is the belt's entry point.
class CakePull : public engine::Behaviour {
 public:
  static constexpr float kEntryX = 4.7f;

  CakePull(const PlayfieldRun& run, engine::Prefab cakeTemplate, int cakeAmount)
      : run_(run), cakeTemplate_(std::move(cakeTemplate)), cakeAmount_(cakeAmount) {}

  PoolList cakeList;

  void Start() override { Iniciarcakes(); }
  void Iniciarcakes();
  void SoltarCake(int cakeColor);  // nothing when every cake is riding
  void CleanCakes();
  void Cambiar();  // moves the entry point to the side the current direction comes from

 private:
  const PlayfieldRun& run_;  // its direction
  engine::Prefab cakeTemplate_;
  int cakeAmount_;
};

// The cream pool; drops start at the nozzle.
class CreamPull : public engine::Behaviour {
 public:
  CreamPull(engine::Prefab creamTemplate, int creamAmount, const engine::Transform& nozzle)
      : creamTemplate_(std::move(creamTemplate)),
        creamAmount_(creamAmount),
        posicionInicialCrema_(nozzle) {}

  PoolList creamList;

  void Start() override { IniciarCremas(); }
  void IniciarCremas();
  void SoltarCrema(bool conCrema);  // nothing when every drop is falling
  void CleanCream();
  bool DropsFalling() const { return creamList.AnyInUse(); }
  bool DropsWithCreamFalling() const;  // any falling drop fired while the stock was above 0

 private:
  engine::Prefab creamTemplate_;
  int creamAmount_;
  const engine::Transform& posicionInicialCrema_;
};
