// Base of everything attached to a GameObject (renderers, colliders, widgets, behaviours).
#pragma once

namespace engine {

class GameObject;
class Scene;
class Transform;

class Component {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  class Application& application() const;  // the platform services of the scene

 protected:
  Component() = default;
  // Called once the component belongs to its object (registries hook in here) and when it leaves.
  virtual void OnAttach() {}
  virtual void OnDetach() {}
  // Whenever the object's active-in-hierarchy state changes, also before it is awakened, and
  // before any behaviour hears of it (lists of the active ones of a kind hook in here).
  virtual void OnActiveInHierarchyChanged(bool /*active*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
};

}  // namespace engine
