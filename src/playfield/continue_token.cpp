#include "playfield/continue_token.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "playfield/contact_tag.h"
#include "playfield/playfield_run.h"

void Continue::OnEnable() {
  velocidad = run_.cakeSpeed;
  rg.velocity = {velocidad, 0};
  run_.activeCakes += 1;
  full = false;
}

void Continue::OnDisable() {
  rg.velocity = {0, 0};
  full = false;
  run_.activeCakes -= 1;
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
