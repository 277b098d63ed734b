// What the play field needs of the run it belongs to: the numbers it reads and what it reports
// (a cake entering or leaving, a fill, a fake hit, a drop gone). The game controller is the one
// implementation; the scene assembly hands it to every part of the play field at creation.
#pragma once

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/core/behaviour.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

// The numbers of the run being played.
struct RunState {
  bool pause = false;
  bool challengeMode = false;
  bool levelDone = false;  // set by the dispenser when its level-done count is over
  int level = 1;
  float cakeSpeed = 2;
  float direccion = 1;
  int activeCakes = 0;  // cakes on the belt: each counts itself in and out
};

// The remotely tuned shape of the cakes.
struct CakeTuning {
  float remoteColliderSize = 0.79f;
  int remoteFakeProbMax = 100;
};

class PlayfieldRun : public engine::Behaviour, public RunState, public CakeTuning {
 public:
  engine::Event OnLevelEnd;  // raised once at every run end; every cake leaves the belt
  engine::Vec2 lastHitAt;    // the top of the cake a drop touched last, in the world

  // --- What the cakes ask and report ---
  virtual bool ProbabilidadEspecial() = 0;  // draws whether the next cake is special
  virtual bool CheckCakeCorrect(int cakeColor) const = 0;
  virtual void FillCake(int cakePoints, bool especial, int colorCake) = 0;
  virtual void FakeCake() = 0;
  virtual void NextCake(const engine::Sprite& interior, engine::Color colorInterior,
                        const engine::Sprite& exterior, engine::Color colorExterior) = 0;

  // --- What the dispenser, its drops and the tap controller ask and report ---
  virtual void SoltarCrema() = 0;
  virtual void OnDropDisable() = 0;
  virtual void SumarPuntos(int points) = 0;
  virtual void SetCreamAmount(int cantidad) = 0;
  virtual int GetCakeAmount() const = 0;
  virtual int GetCreamAmount() const = 0;
  virtual int GetRetoColor() const = 0;
  virtual float GetRetoNivel() const = 0;
};
