#include "playfield/cream_collector.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"

void CreamCollector::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  if (other.gameObject().tag != "Drop") return;
  // The splash shows where the drop landed.
  particulas->transform().SetPosition(
      {other.transform().position().x, particulas->transform().position().y});
  particulas->Play();
}
