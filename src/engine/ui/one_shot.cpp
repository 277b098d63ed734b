/*
 * Shows an effect by activating its object, restarts it if already active, and deactivates it once
 * the clip has ended.
 */
#include "engine/ui/one_shot.h"

#include "engine/core/game_object.h"

namespace engine {

void OneShot::Play() {
  if (gameObject().activeSelf()) {
    animator->SetTrigger(kTrigger);
  } else {
    gameObject().SetActive(true);
  }
}

void OneShot::Update() {
  if (!animator->playing()) gameObject().SetActive(false);
}

}  // namespace engine
