#include "cosmetics/fondos_manager.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "presentation/sound_manager.h"
#include "services/analytics.h"

FondosManager* FondosManager::Instance() {
  static engine::SceneCache<FondosManager> cache;
  engine::Scene* scene = engine::Scene::Current();
  return scene ? cache.Get(*scene) : nullptr;
}

void FondosManager::IniciarFondos() {
  fondoActual = GameManager::instance()->GetCurrentFondoSaved();
  if (!RefresBackground.Empty()) RefresBackground.Raise();
}

const engine::Sprite& FondosManager::GetCurrentSprite() const {
  return listaFondos.at(static_cast<std::size_t>(fondoActual));
}

void FondosManager::SeleccionarFondo(int fondoID) {
  soundManager->PlaySound(SoundManager::kClick);
  fondoActual = fondoID;
  if (!RefresBackground.Empty()) RefresBackground.Raise();
  if (analytics) analytics->CustomEvent("Fondo", {{"FondoID", fondoID}});
  GameManager::instance()->SaveData();
}
