// The current colour theme: restored from the save at start-up, changed from the shop, saved,
// reported, and announced to the themed widgets.
#pragma once

#include <string>

#include "cosmetics/cake_colors.h"
#include "cosmetics/theme.h"
#include "engine/base/event.h"
#include "engine/core/behaviour.h"

class Analytics;
class SavedLooks;
class SoundManager;

class ThemeManager : public engine::Behaviour {
 public:
  ThemeDataBase* temasDB = nullptr;
  const CakeColorsDB* coloresDB = nullptr;  // the cakes read their colour schemes here
  SavedLooks* looks = nullptr;              // where the chosen theme is kept
  SoundManager* soundManager = nullptr;
  Analytics* analytics = nullptr;  // optional
  Theme temaActual;
  bool isInicialized = false;
  engine::Event RefrescarBotones;  // themed widgets recolour themselves when it is raised

  void Iniciar();                            // start-up: the saved theme becomes current
  void CargarTema(int temaID);               // a theme entry of the shop
  void CargarTema(const std::string& tema);  // a button naming a theme
  int GetTemasDBSize() const { return static_cast<int>(temasDB->listaTemas.size()); }
};
