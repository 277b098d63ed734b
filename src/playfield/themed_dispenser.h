// The dispenser's body in the colours of the current theme, as the menus are: the theme's button
// colour outside, its soft background colour inside. A challenge's tint still wins during the
// challenge.
#pragma once

#include "cosmetics/themed_widgets.h"

class Dispensador;

class ThemedDispenser : public ThemeBase {
 public:
  ThemedDispenser(ThemeManager& themes, Dispensador& dispensador)
      : ThemeBase(themes), dispensador_(dispensador) {}
  void Refresh() override;

 private:
  Dispensador& dispensador_;
};
