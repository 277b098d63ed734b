#include "support/recorder.h"
#include "engine/frame/frame_loop.h"

#include "engine/physics/box_collider2d.h"

namespace support {

void Recorder::Awake() {
  Record("Awake");
  if (onAwake) onAwake(*this);
}

void Recorder::Start() {
  Record("Start");
  if (onStart) onStart(*this);
}

void Recorder::Update() {
  Record("Update");
  if (onUpdate) onUpdate(*this);
}

void Recorder::OnTriggerEnter2D(engine::BoxCollider2D& other) {
  Record("OnTriggerEnter2D " + other.gameObject().name);
  if (onTrigger) onTrigger(*this);
}

engine::Routine Recorder::LogSteps(int steps) {
  for (int i = 1; i <= steps; ++i) {
    Record("routine " + std::to_string(i));
    // With steps = 3 this logs three lines but waits twice, so the routine ends in the frame of
    // its last line.
    if (i < steps) co_await engine::NextFrame();
  }
}

Recorder& AddRecorded(engine::Scene& scene, CallLog& log, const std::string& name,
                      engine::GameObject* parent) {
  // The Recorder keeps a reference to log, which must outlive it.
  return scene.CreateObject(name, parent).AddComponent<Recorder>(log);
}

void TickFrames(engine::Scene& scene, int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine::Tick(scene, dt);
}

}  // namespace support
