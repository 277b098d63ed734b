// The current colour theme: restored from the save at start-up, changed from the shop, saved,
// reported, and announced to the themed widgets.
#pragma once

#include <string>

#include "cosmetics/theme.h"
#include "engine/base/event.h"
#include "engine/core/behaviour.h"

class Analytics;
class SavedLooks;
class SoundManager;

class ThemeManager : public engine::Behaviour {
 public:
  struct Deps {
    ThemeDataBase& temas;  // the catalogue
    SavedLooks& looks;     // where the chosen theme is kept
    SoundManager& sounds;
  };
  explicit ThemeManager(const Deps& deps)
      : temasDB_(deps.temas), looks_(deps.looks), sounds_(deps.sounds) {}

  // Optional; the services come after the themed widgets that are handed the manager.
  Analytics* analytics = nullptr;
  Theme temaActual;
  bool isInicialized = false;
  engine::Event RefrescarBotones;  // themed widgets recolour themselves when it is raised

  void Iniciar();                            // start-up: the saved theme becomes current
  void CargarTema(int temaID);               // a theme entry of the shop
  void CargarTema(const std::string& tema);  // a button naming a theme
  const ThemeDataBase& temas() const { return temasDB_; }
  int GetTemasDBSize() const { return static_cast<int>(temasDB_.listaTemas.size()); }

 private:
  ThemeDataBase& temasDB_;
  SavedLooks& looks_;
  SoundManager& sounds_;
};
