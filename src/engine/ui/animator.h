// Plays short designer-made animations by trigger name: a widget or object pops, floats and
// fades. Each clip moves between keyframes of offset, scale and opacity (of the object's label or
// sprite).
#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/core/behaviour.h"

namespace engine {

struct AnimationKey {
  float time = 0;
  Vec2 offset;  // added to the rest position (canvas units for widgets, world units else)
  Vec2 scale{1, 1};
  float opacity = 1;
};

struct AnimationClip {
  std::string trigger;
  std::vector<AnimationKey> keys;  // rising times; the last key holds after the clip ends
};

class Animator : public Behaviour {
 public:
  std::vector<AnimationClip> clips;

  // Starts the clip of that trigger from its beginning; unknown triggers do nothing.
  void SetTrigger(const std::string& trigger);
  bool playing() const { return current_ != nullptr; }
  float opacity() const { return opacity_; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;  // a clip does not outlive its object's activity: it ends at once

 private:
  void Apply(const AnimationKey& key);
  const AnimationClip* current_ = nullptr;
  float time_ = 0;
  Vec2 restPosition_;
  float opacity_ = 1;
};

}  // namespace engine
