// A behaviour that writes every lifecycle call into a shared log, so a test can compare the
// whole sequence of one or more frames against the order the engine promises.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"

namespace support {

// Lines read "<object name>.<hook>", e.g. "a.Update" or "a.OnTriggerEnter2D b".
class CallLog {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  // Hands out what was logged since the last call, so each frame can be checked on its own.
  std::vector<std::string> Take() { return std::exchange(lines_, {}); }

 private:
  std::vector<std::string> lines_;
};

class Recorder : public engine::Behaviour {
 public:
  explicit Recorder(CallLog& log) : log_(log) {}

  // Optional extra work, run after the hook is logged.
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onTrigger;

  void Awake() override;
  void OnEnable() override { Record("OnEnable"); }
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::BoxCollider2D& other) override;
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }

  void Record(const std::string& what) { log_.Add(gameObject().name + "." + what); }

  // Logs "<name>.routine <n>" once per step, waiting a frame between steps.
  engine::Routine LogSteps(int steps);

 private:
  CallLog& log_;
};

// An object named `name` carrying a Recorder.
Recorder& AddRecorded(engine::Scene& scene, CallLog& log, const std::string& name,
                      engine::GameObject* parent = nullptr);

// Runs `frames` frames of the fixed headless step.
constexpr float kFrame = 1.0f / 60.0f;
void TickFrames(engine::Scene& scene, int frames, float dt = kFrame);

}  // namespace support
