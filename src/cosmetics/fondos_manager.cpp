#include "cosmetics/fondos_manager.h"

#include <string>

#include "cosmetics/saved_looks.h"
#include "engine/core/log.h"
#include "presentation/sound_manager.h"
#include "services/analytics.h"

// A saved number the list no longer has (a shorter list after an update, an edited file) falls
// back to the first background instead of stopping every start.
void FondosManager::IniciarFondos() {
  const int saved = looks_.GetCurrentFondoSaved();
  const bool known = saved >= 0 && saved < ListaFondosSize();
  if (!known)
    engine::Log("background", "no background number " + std::to_string(saved) + "; using 0");
  fondoActual = known ? saved : 0;
  if (!RefresBackground.Empty()) RefresBackground.Raise();
}

const engine::Sprite& FondosManager::GetCurrentSprite() const {
  return listaFondos.at(static_cast<std::size_t>(fondoActual));
}

void FondosManager::SeleccionarFondo(int fondoID) {
  sounds_.PlaySound(SoundManager::kClick);
  fondoActual = fondoID;
  if (!RefresBackground.Empty()) RefresBackground.Raise();
  if (analytics) analytics->CustomEvent("Fondo", {{"FondoID", fondoID}});
  looks_.SaveData();
}
