// The challenge list: one entry per challenge (number, difficulty, a check when completed),
// rebuilt every time the screen is shown; an entry opens a panel with the challenge's goal, time
// and cake colour, from which the player starts it. The first challenge's panel also says what
// a challenge asks: only the dispenser's colour counts, other colours cost points.
#pragma once

#include "challenges/reto.h"
#include "cosmetics/cake_colors.h"
#include "cosmetics/shop.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/widgets.h"

class ChallengeRuns;
class LocalizationManager;
class PlayerSettings;

class RetosList : public ScrolledList {
 public:
  const RetosDataBase* retosDB = nullptr;
  const CakeColorsDB* cakeColorDB = nullptr;
  const LocalizationManager* texts = nullptr;
  const PlayerSettings* settings = nullptr;  // whether the colour's symbol shows
  ChallengeRuns* runs = nullptr;             // which are completed; starts the one chosen
  engine::PanelAnimator* panel = nullptr;
  engine::RichTextLabel* titulo = nullptr;  // "Challenge" and the number of the one shown
  engine::Image* cakeInterior = nullptr;
  engine::Image* cakeExterior = nullptr;
  engine::Image* simbolo = nullptr;  // the colour's symbol, while the symbol switch is on
  engine::RichTextLabel* rellena = nullptr;
  engine::RichTextLabel* todosLosCapCakes = nullptr;
  engine::RichTextLabel* enTiempo = nullptr;
  engine::RichTextLabel* regla = nullptr;  // what a challenge asks, told on the first one
  int retoID = 0;

  void OnEnable() override;  // from the top, rebuilt
  void Populate() override;
  void AbrirPanel(int i);
  void Cancelar();
  void JuagarReto();
};

class RetoButton : public engine::Behaviour {
 public:
  int iD = 0;
  RetosList* list = nullptr;  // the list it is an entry of
  engine::RichTextLabel* nivel = nullptr;
  engine::RichTextLabel* dificultad = nullptr;
  engine::Image* checker = nullptr;

  void AbrirPanel();          // the entry's button
  void OnDisable() override;  // an entry lives only while its list is shown
};

// A float as text the way the platform writes it by default: 30 → "30", 12.5 → "12.5".
std::string DefaultFloatText(float value);
