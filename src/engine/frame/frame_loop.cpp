// The frame loop: the one place that runs the scene's steps in order, above the physics, the
// pointer dispatch and the drawing it calls.
#include "engine/core/scene.h"
#include "engine/frame/scene_renderer.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/http_client.h"
#include "engine/ui/event_system.h"

namespace engine {

void Scene::Tick(float dt) {
  const TickingScope ticking(*this);
  time_.deltaTime = dt;
  time_.time += dt;
  ++time_.frameCount;

  input_.BeginFrame();
  ui::DispatchPointer(*this);
  RunPosted();
  if (httpClient_) httpClient_->Poll();
  RunPendingStarts();
  RunUpdates();
  routines_.ResumeReady();
  physics::Step(*this, dt);
  DestroyPending();
  if (renderTarget_) Draw(*renderTarget_);
}

// A command may post another: that one waits for the next frame.
void Scene::RunPosted() {
  std::vector<std::function<void()>> now;
  now.swap(posted_);
  for (const auto& command : now) command();
}

void Scene::Draw(RenderTarget& target) { render::DrawScene(*this, target); }

}  // namespace engine
