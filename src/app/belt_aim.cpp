/*
 * Answers the players' questions about aiming from the cake's state, the playfield layout and the
 * screen size.
 */
#include "app/belt_aim.h"

#include <cmath>

#include "game/game_manager.h"
#include "playfield/cake.h"

bool WorthFilling(const engine::GameObject& object, const GameManager& gm) {
  if (!object.activeInHierarchy()) return false;
  const Cake& cake = *object.GetComponent<Cake>();
  return !cake.full && !cake.fakeCake && (!gm.challengeMode || gm.CheckCakeCorrect(cake.cakeColor));
}

float DropFallTime(const DesignerData::Playfield& pf) {
  // With the nozzle at 3, the cake at 0.1 and speed -8, the drop falls 2 units in 0.25 s.
  return (pf.nozzleY - (pf.cakeY + 0.9f)) / std::abs(pf.dropSpeed);
}

engine::Vec2 PlayFieldTap(engine::Vec2 screenSize) {
  return {screenSize.x * 0.5f, screenSize.y * 0.62f};
}
