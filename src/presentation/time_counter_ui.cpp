#include "presentation/time_counter_ui.h"

#include "presentation/number_format.h"

void TimeCounterUI::ActualizarTiempo(float tiempo) {
  WriteRoundedWholeNumber(textoTiempo->text, tiempo);
}

void TimeCounterUI::SetThemeColour() {
  if (themeColour) textoTiempo->color = *themeColour;
}

engine::Routine TimeCounterUI::Parpadear() {
  // The flag is read once per pass, so after Resetear a running blink can still turn red or wait
  // out its half second.
  while (cambiar) {
    textoTiempo->color = engine::Color::Red();
    co_await engine::Seconds(0.25f);
    SetThemeColour();
    co_await engine::Seconds(0.25f);
    co_await engine::NextFrame();
  }
  SetThemeColour();
  cambiar = false;
}

void TimeCounterUI::Resetear() {
  cambiar = false;
  SetThemeColour();
}
