// A body that moves by its velocity in the physics step (no gravity, no forces).
#pragma once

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
  void OnAttach() override;
  void OnDetach() override;
  Vec2 previous_;
  bool moved_ = false;
};

void MoveBody(Rigidbody2D& body, float dt);

}  // namespace engine
