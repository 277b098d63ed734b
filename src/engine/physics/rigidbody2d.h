// A body that moves by its velocity in the physics step (no gravity, no forces).
#pragma once

#include <cstdint>

#include "engine/base/math.h"
#include "engine/core/component.h"

namespace engine {

class Rigidbody2D : public Component {
 public:
  Vec2 velocity;

  // World position before this frame's move; the contact test sweeps from here.
  Vec2 previousPosition() const { return previous_; }
  bool movedThisFrame() const { return moved_; }

 private:
  friend void MoveBody(Rigidbody2D&, float);
  template <class>
  friend class ActiveComponents;
  void OnAttach() override;
  void OnDetach() override;
  void OnActiveInHierarchyChanged(bool active) override;
  Vec2 previous_;
  bool moved_ = false;
  std::uint64_t attachOrder_ = 0;
};

void MoveBody(Rigidbody2D& body, float dt);

}  // namespace engine
