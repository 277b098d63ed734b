#include "playfield/rueda.h"

#include "engine/core/scene.h"
#include "game/game_manager.h"

void Rueda::Update() {
  GameManager* gm = GameManager::instance();
  if (!gm || gm->activeCakes == 0) return;
  float step = -(scene().time().deltaTime * velocidad * gm->direccion);
  for (engine::GameObject* wheel : ruedas) wheel->transform().localRotation += step;
}
