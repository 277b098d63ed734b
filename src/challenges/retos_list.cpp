#include "challenges/retos_list.h"

#include <charconv>

#include "challenges/challenge_runs.h"
#include "engine/core/scene.h"
#include "presentation/localization_manager.h"
#include "presentation/player_settings.h"

std::string DefaultFloatText(float value) {
  // The shortest text that reads back as the same float, without an exponent for ordinary times.
  char text[32];
  // to_chars writes no terminating zero, so the string is built from the range up to `end`.
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

void RetosList::OnEnable() {
  ToTop();
  Open();
}

void RetosList::Populate() {
  Rebuild(static_cast<int>(retosDB->listaDeRetos.size()), [this](engine::GameObject& entry, int k) {
    const Reto& reto = retosDB->GetReto(k);
    auto* button = entry.GetComponent<RetoButton>();
    button->iD = k;
    button->list = this;
    button->nivel->text = std::to_string(reto.ShownNumber());
    button->dificultad->text = texts->GetLocalizedValue(reto.dificultad);
    button->checker->enabled = runs->RetoSuperado(k);
  });
}

void RetosList::AbrirPanel(int i) {
  const Reto& r = retosDB->GetReto(i);
  retoID = i;
  titulo->text = texts->GetLocalizedValue("challenge") + " " + std::to_string(r.ShownNumber());
  rellena->text = texts->GetLocalizedValue("fill_in") + std::to_string(r.goalCount);
  const bool allCakes = r.tipo == 2;
  todosLosCapCakes->enabled = allCakes;
  cakeExterior->enabled = cakeInterior->enabled = !allCakes;
  simbolo->enabled = !allCakes && settings->values().cakeSymbols;
  if (!allCakes) {
    const CakeColor& scheme = cakeColorDB->GetColorScheme(r.cakeColor);
    cakeExterior->color = scheme.colorCerezas;
    cakeInterior->color = scheme.ColorCopas;
    simbolo->sprite.path = scheme.simbolo;
  }
  enTiempo->text = texts->GetLocalizedValue("in") + DefaultFloatText(r.goalTime) +
                   texts->GetLocalizedValue("seconds");
  regla->enabled = i == 0 && !allCakes;
  panel->MoveIn();
}

void RetosList::Cancelar() { panel->MoveOut(); }

void RetosList::JuagarReto() {
  panel->MoveOut();
  runs->IniciarPartida(true, retoID);
}

void RetoButton::AbrirPanel() { list->AbrirPanel(iD); }

// Hiding an entry destroys it, so the next showing needs newly built entries.
void RetoButton::OnDisable() { scene().Destroy(gameObject()); }
