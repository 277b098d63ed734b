// The frame loop: the one place that runs a scene's frame, step by step, above the physics, the
// pointer dispatch and the drawing it calls. The platform calls Tick once a frame.
#pragma once

namespace engine {

class RenderTarget;
class Scene;

// One frame, in this order:
//   1. time, the input snapshot, then the pointer on the UI: button presses, list drags and the
//      wheel (a press acts before any Update sees it), then the posted commands (where a press
//      acts), then the completions of finished HTTP requests
//   2. pending Start()s            3. Update()s in scene order
//   4. routines whose wait is over (after the Updates, so a wait started in Update is counted
//      from this frame)            5. physics: move bodies, begin contacts, callbacks
//   6. deferred destruction        7. draw, when a render target is attached
void Tick(Scene& scene, float dt);

// Draws the scene's current state once (a screenshot of the last frame).
void Draw(Scene& scene, RenderTarget& target);

// Tells the target every sprite the scene may draw later, at its size now (see
// RenderTarget::Foresee): the platform calls it once the first frame is shown.
void Foresee(Scene& scene, RenderTarget& target);

}  // namespace engine
