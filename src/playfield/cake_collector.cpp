#include "playfield/cake_collector.h"

#include "game/game_manager.h"

void CakeCollector::Cambiar() {
  engine::Vec2 p = transform().position();
  transform().SetPosition({GameManager::instance()->direccion * kExitX, p.y});
}
