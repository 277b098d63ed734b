#include "playfield/controlador.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

void Controlador::Update() {
  const engine::Input& input = scene().input();
  if (comenzar && input.GetMouseButtonDown() && !input.IsPointerOverWidget() &&
      !GameManager::instance()->pause) {
    GameManager::instance()->SoltarCrema();
  }
}
