#include "playfield/cream_collector.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "playfield/contact_tag.h"

void CreamCollector::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  if (!other.gameObject().HasTag(ContactTag::Drop)) return;
  // The splash and the puff show where the drop landed.
  const float x = other.transform().position().x;
  for (engine::Transform* at : {&d_.particulas.transform(), &d_.puffAt})
    at->SetPosition({x, at->position().y});
  d_.particulas.Play();
  d_.puff.Play();
}
