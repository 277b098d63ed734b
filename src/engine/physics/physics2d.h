// The physics step: bodies move by their velocity, then boxes that begin to touch are reported
// to the behaviours of both objects (OnTriggerEnter2D). A moving box is swept from where it was
// at the frame start, so a fast drop cannot pass through a cake between two frames.
#pragma once

namespace engine {
class Scene;
}

namespace engine::physics {

void Step(Scene& scene, float dt);

}  // namespace engine::physics
