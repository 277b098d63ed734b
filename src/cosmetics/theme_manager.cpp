#include "cosmetics/theme_manager.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

ThemeManager* ThemeManager::Instance() {
  static engine::SceneCache<ThemeManager> cache;
  engine::Scene* scene = engine::Scene::Current();
  return scene ? cache.Get(*scene) : nullptr;
}

void ThemeManager::Iniciar() {
  temasDB->Load();
  temaActual = temasDB->GetTema(GameManager::instance()->GetCurrentTemaSaved());
  if (isInicialized && !RefrescarBotones.Empty()) RefrescarBotones.Raise();
  isInicialized = true;
}
