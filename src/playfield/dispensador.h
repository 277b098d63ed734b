// The cream dispenser at the top of the screen: its stock and gauge, the grade of a level and
// the level-done bonus, and its message panels.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/data/curve.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/widgets.h"
#include "playfield/cake_colors.h"

class CakePull;
class TextoLevelDone;

class Dispensador : public engine::Behaviour {
 public:
  // Designer references and tuning.
  engine::SpriteRenderer* interior = nullptr;
  engine::SpriteRenderer* exterior = nullptr;
  engine::Transform* gauge = nullptr;  // the stock gauge, scaled in y by the share left
  const CakeColorsDB* colorsDB = nullptr;
  CakePull* cakePull = nullptr;
  engine::PanelAnimator* levelDoneText = nullptr;
  engine::PanelAnimator* gameOverText = nullptr;
  engine::TextLabel* bonusText = nullptr;
  TextoLevelDone* mensajeFinal = nullptr;
  engine::Curve cakesAmountCurve;  // cakes of a level, by level number
  engine::Curve creamAmountCurve;  // cream beyond the cakes, by number of cakes
  engine::Curve curva;             // belt speed, by level number × 0.1 (read by run setup)

  // Run state.
  bool comenzar = false;
  int cakesAmount = 0;
  int creamAmount = 0;
  int currenCreamAmount = 0;
  int shots = 0;
  bool challengeMode = false;
  int challengeColor = 0;

  void Reiniciar();                // resets the play field before a run and when leaving one
  void IniciarRetoColor(int col);  // tints the body in the challenge's colours
  void Iniciar();                  // "go": the stock is computed and play starts
  void Detener();                  // play stops
  engine::Routine ResumirCrema();  // level done: 10 points per unit of cream left
  int Result();                    // grade 2, 1 or 0 by shots against cakes; sets the praise

 private:
  void ShowGauge();
};
