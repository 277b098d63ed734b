// The current colour theme, restored from the save at start-up.
#pragma once

#include "cosmetics/theme.h"
#include "engine/core/behaviour.h"
#include "engine/core/event.h"

class ThemeManager : public engine::Behaviour {
 public:
  static ThemeManager* Instance();

  ThemeDataBase* temasDB = nullptr;
  Theme temaActual;
  bool isInicialized = false;
  engine::Event RefrescarBotones;  // themed widgets recolour themselves when it is raised

  void Iniciar();  // start-up: the saved theme becomes current
};
