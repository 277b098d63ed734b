// The entries of the shop's lists: a theme painted in its own colours, or a background picture.
// A tap applies it.
#pragma once

#include "cosmetics/theme.h"
#include "engine/base/event.h"
#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class FondosManager;
class LocalizationManager;
class SavedLooks;
class ThemeManager;

class SelectThemeButton : public engine::Behaviour {
 public:
  int iD = 0;
  engine::RichTextLabel* nombre = nullptr;
  engine::Image* fondoBotonUI = nullptr;
  engine::Image* bordeBotonUI = nullptr;
  // One swatch per colour of the theme, named after the colour it shows.
  engine::Image* Background1 = nullptr;
  engine::Image* Background2 = nullptr;
  engine::Image* tituloLetraInterior = nullptr;
  engine::Image* tituloLetraBorde = nullptr;
  engine::Image* letraInterior = nullptr;
  engine::Image* letraBorde = nullptr;
  engine::Image* fondoBoton = nullptr;
  engine::Image* bordeBotton = nullptr;
  engine::Button* boton = nullptr;
  engine::Image* marca = nullptr;  // shown on the current theme's entry
  const Theme* tema = nullptr;

  void Configure(int id, ThemeManager& themes, const LocalizationManager& texts);
  void OnEnable() override;  // painted again, in case the catalogue entry is shown anew
  void CargarTema();

 private:
  void Paint();
  void Mark();
  ThemeManager* themes_ = nullptr;
  const LocalizationManager* texts_ = nullptr;
  // Only the mark follows a theme change: the entry keeps its own theme's colours.
  engine::Subscription themeChanged_;
};

class FondoListItem : public engine::Behaviour {
 public:
  int ID = 0;
  engine::Image* imagen = nullptr;
  engine::Button* boton = nullptr;
  engine::Image* marca = nullptr;  // shown on the current background's entry

  void Configure(int iD, FondosManager& fondos, SavedLooks& looks);
  void SeleccionarFondo();

 private:
  void Mark();
  FondosManager* fondos_ = nullptr;
  SavedLooks* looks_ = nullptr;
  engine::Subscription backgroundChanged_;
};
