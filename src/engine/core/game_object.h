// A scene object: name, tag, active flag, transform and owned components.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Behaviour;

class GameObject {
 public:
  GameObject(Scene& scene, std::string name, std::uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;

  // What a contact tells objects apart by: a value of an enum of the folder that names them (the
  // play field's ContactTag), set by the assembly and compared by the parts. Untagged by default.
  template <class Enum>
  void SetTag(Enum tag) {
    tag_ = static_cast<std::uint32_t>(tag) + 1;
  }
  template <class Enum>
  bool HasTag(Enum tag) const {
    return tag_ == static_cast<std::uint32_t>(tag) + 1;
  }

  std::uint64_t id() const { return id_; }
  Scene& scene() const { return scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Deactivation takes effect at once: OnDisable runs, routines of its behaviours end, and the
  // subtree stops updating and drawing. Activation runs OnEnable (after Awake, for new objects).
  void SetActive(bool active);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  bool destroyed() const { return destroyPending_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  // A component made before its object: parts built earlier are handed it at creation, while it
  // takes its place in the awakening and update order only here.
  template <class T>
  T& AddComponent(std::unique_ptr<T> made);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  std::uint32_t tag_ = 0;  // 0: untagged
  friend class Scene;
  void Register(Component& c);
  void RefreshActiveInHierarchy(bool parentActive);

  // GetComponent's answers, one per type asked for. Components are only ever added, so a found
  // one stays the answer; adding a component forgets the types that found none. The answers to
  // the first few types asked for are held in the object itself, the rest in a list of its own:
  // most objects are asked for a few kinds, and a scene makes hundreds of objects at start-up.
  template <class T>
  struct TypeKey {
    static constexpr char key = 0;
  };
  struct Lookup {
    const void* type;
    void* found;  // a T*, or null
  };
  static constexpr std::size_t kHeldLookups = 4;
  void* Recalled(const void* type, bool& known) const;
  void Remember(const void* type, void* found) const;
  void ForgetMissing();

  Scene& scene_;
  std::uint64_t id_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::array<Lookup, kHeldLookups> heldLookups_{};
  mutable std::size_t heldCount_ = 0;
  mutable std::vector<Lookup> moreLookups_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool awakened_ = false;
  bool destroyPending_ = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  return AddComponent(std::make_unique<T>(std::forward<Args>(args)...));
}

template <class T>
T& GameObject::AddComponent(std::unique_ptr<T> made) {
  ENGINE_CHECK(made, "a component made beforehand is added once, to one object");
  T& ref = *made;
  // Room for the few components an object usually has, in one block.
  constexpr std::size_t kUsualComponents = 4;
  if (components_.empty()) components_.reserve(kUsualComponents);
  components_.push_back(std::move(made));
  ForgetMissing();
  Register(ref);
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  const void* type = &TypeKey<T>::key;
  bool known = false;
  void* recalled = Recalled(type, known);
  if (known) return static_cast<T*>(recalled);
  T* found = nullptr;
  for (const auto& c : components_) {
    found = dynamic_cast<T*>(c.get());
    if (found) break;
  }
  Remember(type, found);
  return found;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_.children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>()) return found;
  }
  return nullptr;
}

}  // namespace engine
