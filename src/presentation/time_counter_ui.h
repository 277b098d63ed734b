// The remaining time of a run; red blinking during the last ten seconds.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/widgets.h"

class TimeCounterUI : public engine::Behaviour {
 public:
  engine::RichTextLabel* textoTiempo = nullptr;
  // The chosen theme's button colour, read afresh at each change so a theme chosen in the shop
  // shows from the next change on.
  const engine::Color* themeColour = nullptr;
  bool cambiar = false;  // the blink goes on while this is set

  void ActualizarTiempo(float tiempo);  // "000": whole seconds, rounded
  // A not yet started blink; the caller sets `cambiar` and starts it on a behaviour of its own.
  engine::Routine Parpadear();
  void Resetear();  // ends the blink and restores the theme colour

 private:
  void SetThemeColour();
};
