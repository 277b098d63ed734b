// A box trigger: size × the object's scale, centred on the object plus an offset.
#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class BoxCollider2D : public Component {
 public:
  Vec2 size{1, 1};
  Vec2 offset;

  // The box in world units at the object's current position.
  Rect WorldBox() const;
  // The same, from the object's world values already at hand.
  Rect BoxAt(const Transform::World& world) const;

 private:
  template <class>
  friend class ActiveComponents;
  void OnAttach() override;
  void OnDetach() override;
  void OnActiveInHierarchyChanged(bool active) override;
  std::uint64_t attachOrder_ = 0;
};

}  // namespace engine
