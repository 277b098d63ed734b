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

void* GameObject::Recalled(const void* type, bool& known) const {
  for (std::size_t i = 0; i < heldCount_; ++i) {
    if (heldLookups_[i].type == type) {
      known = true;
      return heldLookups_[i].found;
    }
  }
  for (const Lookup& l : moreLookups_) {
    if (l.type == type) {
      known = true;
      return l.found;
    }
  }
  return nullptr;
}

void GameObject::Remember(const void* type, void* found) const {
  if (heldCount_ < kHeldLookups) {
    heldLookups_[heldCount_++] = {type, found};
    return;
  }
  // Room for as many again, so that a kind first asked for late in play (a pooled cake's first
  // hit) seldom grows the list.
  if (moreLookups_.empty()) moreLookups_.reserve(kHeldLookups);
  moreLookups_.push_back({type, found});
}

// Keeps the answers that found a component, in the order they were asked for.
void GameObject::ForgetMissing() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < heldCount_; ++i) {
    if (heldLookups_[i].found) heldLookups_[kept++] = heldLookups_[i];
  }
  std::size_t moved = 0;
  while (kept < kHeldLookups && moved < moreLookups_.size()) {
    if (moreLookups_[moved].found) heldLookups_[kept++] = moreLookups_[moved];
    ++moved;
  }
  heldCount_ = kept;
  moreLookups_.erase(moreLookups_.begin(),
                     moreLookups_.begin() + static_cast<std::ptrdiff_t>(moved));
  std::erase_if(moreLookups_, [](const Lookup& l) { return l.found == nullptr; });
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
