#include "engine/frame/frame_loop.h"

#include "engine/core/scene.h"
#include "engine/frame/scene_renderer.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/http_client.h"
#include "engine/ui/event_system.h"

namespace engine {

void Tick(Scene& scene, float dt) {
  const Scene::TickingScope ticking(scene);
  scene.AdvanceTime(dt);
  scene.input().BeginFrame();
  ui::DispatchPointer(scene);
  scene.RunPosted();
  if (HttpClient* http = scene.httpClient()) http->Poll();
  scene.RunPendingStarts();
  scene.RunUpdates();
  scene.routines().ResumeReady();
  physics::Step(scene, dt);
  scene.DestroyPending();
  if (RenderTarget* target = scene.renderTarget()) Draw(scene, *target);
}

void Draw(Scene& scene, RenderTarget& target) { render::DrawScene(scene, target); }

void Foresee(Scene& scene, RenderTarget& target) { render::ForeseeScene(scene, target); }

}  // namespace engine
