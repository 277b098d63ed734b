#include "engine/core/scene.h"

#include <algorithm>
#include <atomic>

#include "engine/core/behaviour.h"
#include "engine/core/check.h"

namespace engine {
namespace {
// Object ids are unique for the whole process: an id kept from one scene never names an object of
// another.
std::atomic<std::uint64_t> nextObjectId{1};
}  // namespace

Scene::Scene(std::uint64_t seed) : random_(seed) {}

Scene::~Scene() {
  // Closing the scene destroys every object: OnDestroy first for all (they may still look at each
  // other), then the components leave their registries.
  for (auto& object : objects_) {
    if (!object->awakened_) continue;
    for (auto& c : object->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->OnDestroy();
    }
  }
  for (auto& object : objects_) {
    for (auto& c : object->components_) c->OnDetach();
  }
  behaviours_.clear();
  updates_.Clear();
  objects_.clear();
}

std::size_t Scene::NextRegistryIndex() {
  static std::atomic<std::size_t> next{0};  // scenes on two threads may ask at once
  return next++;
}

std::size_t Scene::NextServiceIndex() {
  static std::atomic<std::size_t> next{0};  // scenes on two threads may ask at once
  return next++;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextObjectId++));
  GameObject& object = *objects_.back();
  TreeChanged();
  if (parent) {
    object.transform().SetParent(&parent->transform());
    object.activeInHierarchy_ = parent->activeInHierarchy();
  }
  return object;
}

void Scene::AddBehaviour(Behaviour& b) {
  b.sceneIndex_ = behaviours_.size();
  behaviours_.push_back(&b);
  updates_.PushBack(false);
  // A behaviour added to an object that is already awake wakes at once, like the object did.
  if (b.gameObject().awakened_) AwakenBehaviour(b);
}

void Scene::AwakenBehaviour(Behaviour& b) {
  b.awakeOrder_ = ++awakenings_;
  b.Awake();
  if (!b.gameObject().activeInHierarchy()) return;
  b.OnEnable();
  if (!b.queued_) QueueStart(b);
}

void Scene::QueueStart(Behaviour& b) {
  b.queued_ = true;
  // At its awakening place, after the last one queued that was awakened before it. During the
  // pending-start step the places up to the running Start are done (null): one awakened after
  // the running one goes ahead of it and starts in this step; one before waits for the next,
  // as if the step had passed it inactive.
  const bool ahead = startingOrder_ != 0 && b.awakeOrder_ > startingOrder_;
  const std::size_t first = ahead ? startCursor_ + 1 : 0;
  std::size_t at = unstarted_.size();
  while (at > first && (!unstarted_[at - 1] || unstarted_[at - 1]->awakeOrder_ > b.awakeOrder_)) {
    --at;
  }
  unstarted_.insert(unstarted_.begin() + static_cast<std::ptrdiff_t>(at), &b);
  if (startingOrder_ != 0 && !ahead) ++startCursor_;
}

void Scene::Load() {
  loaded_ = true;
  // Creation order: the object list may grow while Awake runs (objects made by Awake).
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]->awakened_) Awaken(*objects_[i]);
  }
}

void Scene::Awaken(GameObject& root) {
  // Awake and OnEnable per object, parents before children, in creation order within a tree.
  std::vector<GameObject*> tree{&root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
  }
  for (GameObject* object : tree) {
    if (object->awakened_) continue;
    object->awakened_ = true;
    for (std::size_t c = 0; c < object->components_.size(); ++c) {
      if (auto* b = dynamic_cast<Behaviour*>(object->components_[c].get())) AwakenBehaviour(*b);
    }
  }
}

void Scene::OnActiveChanged(GameObject& object, bool active) {
  if (!object.awakened_) return;
  // Index loop: a callback may add a component to its own object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
    if (!b) continue;
    if (active) {
      b->OnEnable();
      if (b->awakeOrder_ != 0 && !b->started_ && !b->queued_) QueueStart(*b);
    } else {
      routines_.StopAll(b);
      b->OnDisable();
    }
    RefreshUpdates(*b);
  }
}

void Scene::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  object.destroyPending_ = true;
  toDestroy_.push_back(&object);
  for (Transform* child : object.transform().children()) Destroy(child->gameObject());
}

bool Scene::IsAlive(std::uint64_t objectId) const {
  auto it = std::lower_bound(
      objects_.begin(), objects_.end(), objectId,
      [](const std::unique_ptr<GameObject>& o, std::uint64_t id) { return o->id() < id; });
  return it != objects_.end() && (*it)->id() == objectId;
}

void Scene::AdvanceTime(float dt) {
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;
}

void Scene::RunPosted() {
  std::vector<std::function<void()>> now;
  now.swap(posted_);
  for (const auto& command : now) command();
}

void Scene::RunPendingStarts() {
  // Behaviours awakened during this step start next frame (their object was made this frame).
  const std::uint64_t due = awakenings_;
  for (startCursor_ = 0; startCursor_ < unstarted_.size(); ++startCursor_) {
    Behaviour* b = unstarted_[startCursor_];
    if (!b || b->awakeOrder_ > due) continue;
    unstarted_[startCursor_] = nullptr;
    b->queued_ = false;
    if (!b->gameObject().activeInHierarchy()) continue;  // queued again on activation
    b->started_ = true;
    RefreshUpdates(*b);
    startingOrder_ = b->awakeOrder_;
    b->Start();
  }
  startingOrder_ = 0;
  std::erase(unstarted_, nullptr);
}

void Scene::RunUpdates() {
  ENGINE_CHECK(walkingBehaviours_ == 0,
               "a frame runs inside no Update: Tick the scene from the backend's loop only");
  ++walkingBehaviours_;
  // Objects created during the walk are appended and first update next frame, after Start.
  // The next one is looked up after each Update, which may switch later ones on or off.
  const std::size_t count = behaviours_.size();
  for (std::size_t i = updates_.NextSet(0, count); i < count; i = updates_.NextSet(i + 1, count)) {
    Behaviour& b = *behaviours_[i];
    b.Update();
    if (b.emptyUpdate_) updates_.Set(i, false);
  }
  --walkingBehaviours_;
}

void Scene::RefreshUpdates(Behaviour& b) {
  updates_.Set(b.sceneIndex_, b.started_ && !b.emptyUpdate_ && b.gameObject().activeInHierarchy());
}

void Scene::DestroyPending() {
  if (toDestroy_.empty()) return;
  std::vector<GameObject*> doomed;
  doomed.swap(toDestroy_);
  for (GameObject* object : doomed) {
    if (object->activeInHierarchy()) {
      object->activeInHierarchy_ = false;
      TreeChanged();
      OnActiveChanged(*object, false);
    }
    for (auto& c : object->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
        routines_.StopAll(b);
        if (object->awakened_) b->OnDestroy();
      }
    }
  }
  for (GameObject* object : doomed) DestroyNow(*object);
}

void Scene::DestroyNow(GameObject& object) {
  ENGINE_CHECK(walkingBehaviours_ == 0,
               "no object goes while the behaviours are walked: Scene::Destroy waits for the end "
               "of the frame");
  for (auto& c : object.components_) {
    c->OnDetach();
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b) continue;
    behaviours_.erase(behaviours_.begin() + static_cast<std::ptrdiff_t>(b->sceneIndex_));
    updates_.Erase(b->sceneIndex_);
    for (std::size_t i = b->sceneIndex_; i < behaviours_.size(); ++i) {
      behaviours_[i]->sceneIndex_ = i;
    }
    std::replace(unstarted_.begin(), unstarted_.end(), b, static_cast<Behaviour*>(nullptr));
  }
  std::erase(unstarted_, nullptr);
  object.transform().SetParent(nullptr);
  auto children = object.transform().children();
  for (Transform* child : children) child->SetParent(nullptr);
  std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
}

}  // namespace engine
