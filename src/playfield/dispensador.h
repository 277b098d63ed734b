// The cream dispenser at the top of the screen: it spawns the cakes at level-dependent
// intervals and colours, keeps the cream stock and its gauge, fires one drop per tap, grades a
// finished level and turns the cream left over into bonus points.
#pragma once

#include <vector>

#include "cosmetics/cake_colors.h"
#include "engine/core/behaviour.h"
#include "engine/data/curve.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"

class CakePull;
class CreamPull;
class DispenserView;
class PlayfieldRun;
class SoundManager;
enum class Grade : int;

// The seconds between two cakes on levels up to upToLevel, drawn afresh after each cake.
struct SpawnBand {
  int upToLevel = 0;
  float minSeconds = 0;
  float maxSeconds = 0;
};

class Dispensador : public engine::Behaviour {
 public:
  struct Deps {
    PlayfieldRun& run;    // the run it belongs to
    DispenserView& view;  // shows the bonus, the praise and the run's messages
    SoundManager& sounds;
    const CakeColorsDB& colours;  // a challenge's tint
    CakePull& cakePull;
    CreamPull& creamPull;
    engine::SpriteRenderer& interior;  // its body, in its own colours or a challenge's
    engine::SpriteRenderer& exterior;
    engine::Transform& gauge;                     // the stock gauge, scaled in y by the share left
    engine::ParticleEffect& burbujas;             // bubbles in the tank after a shot
    engine::ParticleEffect& particulasLevelDone;  // the celebration
    engine::GameObject& efectoMasCrema;           // shown when cream is added
  };
  explicit Dispensador(const Deps& deps);

  CakePull& cakePull;
  CreamPull& creamPull;
  engine::SpriteRenderer& interior;
  engine::SpriteRenderer& exterior;
  engine::Transform& gauge;
  engine::ParticleEffect& burbujas;
  engine::ParticleEffect& particulasLevelDone;
  engine::GameObject& efectoMasCrema;

  // Designer tuning.
  engine::Curve cakesAmountCurve;     // cakes of a level, by level number
  engine::Curve creamAmountCurve;     // cream beyond the cakes, by number of cakes
  engine::Curve curva;                // belt speed, by level number × 0.1 (read by run setup)
  std::vector<SpawnBand> spawnBands;  // by rising level; the last holds for every level on

  // Run state.
  bool comenzar = false;
  int cakesAmount = 0;
  int creamAmount = 0;
  int currentCreamAmount = 0;
  int shots = 0;
  float contador = 0;
  float tiempoDesove = 0;
  float creamAmountSize = 1;
  int resto = 0;
  int bonusPoints = 0;
  bool challengeMode = false;
  int challengeColor = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  void Reiniciar();                // resets the play field before a run and when leaving one
  void IniciarRetoColor(int col);  // tints the body in the challenge's colours
  void ColoresNormales();          // the body's own colours again, for a level-mode run
  // The body's own colours from now on (the theme's); shown at once unless a challenge's tint
  // is on.
  void SetOwnColours(engine::Color interiorColour, engine::Color exteriorColour);
  void Iniciar();                  // "go": the stock is computed and play starts
  void Detener();                  // play stops
  void SoltarCrema();              // one shot
  void SumarCrema();               // +5 cream, the reward of a special cake
  engine::Routine ResumirCrema();  // level done: 10 points per unit of cream left
  int Result();                    // grade 2, 1 or 0 by shots against cakes; shows the praise
  void ActivarParticulasLevelDone();

  void ReiniciarTiempo();
  float TiempoDesove();
  int RandomCakeColor();
  void SoltarCakes();  // one step of the spawn clock

 private:
  int PraiseFor(Grade grade);
  void RefrescarDeposito();
  void EfectoSumarCrema();
  void ShowGauge();

  PlayfieldRun& run_;
  DispenserView& view_;
  SoundManager& sounds_;
  const CakeColorsDB& colours_;
  engine::Color colorInterior_;  // the body's own colours: the designer's, then the theme's
  engine::Color colorExterior_;
  bool challengeTint_ = false;
};
