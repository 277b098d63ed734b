// The current colour theme, restored from the save at start-up.
#pragma once

#include "cosmetics/theme.h"
#include "playfield/cake_colors.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"

class ThemeManager : public engine::Behaviour {
 public:
  static ThemeManager* Instance();

  ThemeDataBase* temasDB = nullptr;
  const CakeColorsDB* coloresDB = nullptr;  // the cakes read their colour schemes here
  Theme temaActual;
  bool isInicialized = false;
  engine::Event RefrescarBotones;  // themed widgets recolour themselves when it is raised

  void Iniciar();  // start-up: the saved theme becomes current
};
