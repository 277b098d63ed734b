#include "playfield/object_pool.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "playfield/cake.h"
#include "playfield/cream.h"
#include "playfield/playfield_run.h"

void PoolList::Build(engine::Scene& scene, const engine::Prefab& itemTemplate, int count) {
  items_.clear();
  for (int i = 0; i < count; ++i) {
    engine::GameObject& item = scene.Instantiate(itemTemplate);
    // Inactive means free, so a new item is ready for FirstFree.
    item.SetActive(false);
    items_.push_back(&item);
  }
}

engine::GameObject* PoolList::FirstFree() const {
  for (engine::GameObject* item : items_) {
    // This asks for activity in the hierarchy, so an item under an inactive parent would count as
    // free too.
    if (!item->activeInHierarchy()) return item;
  }
  return nullptr;
}

bool PoolList::AnyInUse() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const engine::GameObject* item) { return item->activeInHierarchy(); });
}

void PoolList::DeactivateAll() {
  for (engine::GameObject* item : items_) item->SetActive(false);
}

void CakePull::Iniciarcakes() { cakeList.Build(scene(), cakeTemplate_, cakeAmount_); }

void CakePull::SoltarCake(int cakeColor) {
  engine::GameObject* cake = cakeList.FirstFree();
  // With every cake out the request is dropped, not kept for later.
  if (!cake) return;
  cake->transform().SetPosition(transform().position());
  cake->GetComponent<Cake>()->cakeColor = cakeColor;
  // Activation comes last because it starts the ride: the place and colour must already be set
  // when the cake's OnEnable runs.
  cake->SetActive(true);
}

void CakePull::CleanCakes() { cakeList.DeactivateAll(); }

void CakePull::Cambiar() {
  engine::Vec2 p = transform().position();
  transform().SetPosition({run_.direccion * -kEntryX, p.y});
}

void CreamPull::IniciarCremas() { creamList.Build(scene(), creamTemplate_, creamAmount_); }

void CreamPull::SoltarCrema(bool conCrema) {
  engine::GameObject* drop = creamList.FirstFree();
  if (!drop) return;
  drop->transform().SetPosition(posicionInicialCrema_.position());
  drop->GetComponent<Cream>()->conCrema = conCrema;
  drop->SetActive(true);
}

bool CreamPull::DropsWithCreamFalling() const {
  return std::any_of(creamList.items().begin(), creamList.items().end(),
                     [](const engine::GameObject* drop) {
                       return drop->activeInHierarchy() && drop->GetComponent<Cream>()->conCrema;
                     });
}

void CreamPull::CleanCream() { creamList.DeactivateAll(); }
