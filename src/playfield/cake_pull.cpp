/*
 * Switches off the listed cakes and keeps the entry point opposite to the travel: with direccion 1
 * it stands at x = -4.7.
 */
#include "playfield/cake_pull.h"

#include "game/game_manager.h"

void CakePull::CleanCakes() {
  for (engine::GameObject* cake : cakeList) cake->SetActive(false);
}

void CakePull::Cambiar() {
  engine::Vec2 p = transform().position();
  transform().SetPosition({GameManager::instance()->direccion * -kEntryX, p.y});
}
