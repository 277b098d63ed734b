// Position, scale and rotation about z of an object, relative to its parent.
#pragma once

#include <vector>

#include "engine/base/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec2 localPosition;
  Vec2 localScale{1, 1};
  float localRotation = 0;  // degrees about z

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }

  // World values, composed through the parents (rotation composes; scale multiplies per axis).
  struct World {
    Vec2 position;
    Vec2 scale;
    float rotation;  // degrees about z
  };
  // All three from one walk up the parents (asking for each walks them again per level).
  World world() const;
  Vec2 position() const;
  void SetPosition(Vec2 world);
  Vec2 lossyScale() const;
  float rotation() const;

  // Keeps the local values: the object moves with its new parent.
  void SetParent(Transform* parent);

 private:
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
