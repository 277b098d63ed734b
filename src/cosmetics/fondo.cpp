#include "cosmetics/fondo.h"

#include "cosmetics/fondos_manager.h"

void Fondo::Start() {
  Refresh();
  backgroundChanged_ = engine::Subscription(fondos_.RefresBackground, [this] { Refresh(); });
}

void Fondo::Refresh() { fondo_.sprite = fondos_.GetCurrentSprite(); }
