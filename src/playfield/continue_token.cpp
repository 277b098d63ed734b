#include "playfield/continue_token.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "playfield/contact_tag.h"
#include "playfield/playfield_run.h"

void Continue::Awake() { rg = gameObject().GetComponent<engine::Rigidbody2D>(); }

void Continue::OnEnable() {
  PlayfieldRun* gm = PlayfieldRun::Of(scene());
  velocidad = gm->cakeSpeed;
  rg->velocity = {velocidad, 0};
  gm->activeCakes += 1;
  full = false;
}

void Continue::OnDisable() {
  rg->velocity = {0, 0};
  full = false;
  PlayfieldRun::Of(scene())->activeCakes -= 1;
}

void Continue::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  const engine::GameObject& hit = other.gameObject();
  if (hit.HasTag(ContactTag::CakeCollector)) {
    gameObject().SetActive(false);
  } else if (hit.HasTag(ContactTag::Drop)) {
    other.gameObject().SetActive(false);
    full = true;
  }
}
