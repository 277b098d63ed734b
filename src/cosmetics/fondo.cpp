/*
 * Paints the current background at start, then again whenever FondosManager raises its change
 * event.
 */
#include "cosmetics/fondo.h"

#include "cosmetics/fondos_manager.h"

void Fondo::Start() {
  Refresh();
  backgroundChanged_ =
      engine::Subscription(FondosManager::Instance()->RefresBackground, [this] { Refresh(); });
}

void Fondo::Refresh() { fondo->sprite = FondosManager::Instance()->GetCurrentSprite(); }
