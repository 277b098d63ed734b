#include "cosmetics/fondo.h"

#include "cosmetics/fondos_manager.h"

void Fondo::Start() {
  Refresh();
  token_ = FondosManager::Instance()->RefresBackground.Add([this] { Refresh(); });
}

void Fondo::OnDestroy() {
  if (token_ == 0) return;
  if (FondosManager* manager = FondosManager::Instance()) manager->RefresBackground.Remove(token_);
}

void Fondo::Refresh() { fondo->sprite = FondosManager::Instance()->GetCurrentSprite(); }
