#include "engine/core/game_object.h"

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }
Application& Component::application() const { return owner_->scene().application(); }

GameObject::GameObject(Scene& scene, std::string objectName, std::uint64_t id)
    : name(std::move(objectName)), scene_(scene), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::Register(Component& c) {
  c.owner_ = this;
  scene_.TreeChanged();
  c.OnAttach();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) scene_.AddBehaviour(*b);
}

void GameObject::Remember(const void* type, void* found) const {
  // Room for the few kinds an object is usually asked for, so that a kind first asked for late
  // in play (a pooled cake's first hit) seldom grows the list.
  constexpr std::size_t kUsualKinds = 4;
  if (lookups_.empty()) lookups_.reserve(kUsualKinds);
  lookups_.push_back({type, found});
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_.parent();
  RefreshActiveInHierarchy(parent ? parent->gameObject().activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    scene_.TreeChanged();
    for (const auto& c : components_) c->OnActiveInHierarchyChanged(now);
    scene_.OnActiveChanged(*this, now);
  }
  // Children are visited after the parent's callbacks, as a depth-first walk of the tree. An
  // index walk, because a callback may add children (they are visited too) and copying the list
  // would allocate on every pooled item's hand-out.
  const std::vector<Transform*>& children = transform_.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    children[i]->gameObject().RefreshActiveInHierarchy(activeInHierarchy_);
  }
}

}  // namespace engine
