#include "playfield/cream.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "playfield/cake.h"
#include "playfield/contact_tag.h"
#include "playfield/playfield_run.h"
#include "presentation/sound_manager.h"

void Cream::OnEnable() {
  rg.velocity = {0, velocidad};
  float s = DropSize();
  transform().localScale = {s, s};
}

float Cream::DropSize() {
  const int level = run_.level;
  if (level <= 9) return 1;
  return scene().random().Value(level <= 14 ? 0.75f : 0.5f, 1.0f);
}

void Cream::OnDisable() {
  rg.velocity = {0, 0};
  run_.OnDropDisable();
}

void Cream::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  const engine::GameObject& hit = other.gameObject();
  if (hit.HasTag(ContactTag::CreamCollector)) {
    sounds_.PlaySound(SoundManager::kMiss);
    gameObject().SetActive(false);
  } else if (hit.HasTag(ContactTag::Cake)) {
    other.gameObject().GetComponent<Cake>()->CakeTocado();
    gameObject().SetActive(false);
  }
}
