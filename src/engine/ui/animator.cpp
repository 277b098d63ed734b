/*
 * Plays keyframed clips by moving, scaling and fading the object they sit on. SetTrigger picks a
 * clip and applies its first key at once; Update then advances time_ and blends the two keys
 * around it. Reaching the end and being disabled both apply the last key and clear current_, which
 * is what playing() reports. Offsets are added to the rest position that Awake reads once, so
 * Awake has to run before a trigger.
 */
#include "engine/ui/animator.h"

#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {
AnimationKey Lerp(const AnimationKey& a, const AnimationKey& b, float t) {
  AnimationKey k;
  k.offset = a.offset + (b.offset - a.offset) * t;
  k.scale = a.scale + (b.scale - a.scale) * t;
  k.opacity = a.opacity + (b.opacity - a.opacity) * t;
  return k;
}
}  // namespace

void Animator::Awake() {
  auto* rect = gameObject().GetComponent<RectTransform>();
  restPosition_ = rect ? rect->anchoredPosition : transform().localPosition;
}

void Animator::SetTrigger(const std::string& trigger) {
  for (const AnimationClip& clip : clips) {
    if (clip.trigger == trigger && !clip.keys.empty()) {
      // Points into clips, so that vector must not be resized or replaced while a clip plays.
      current_ = &clip;
      time_ = 0;
      Apply(clip.keys.front());
      return;
    }
  }
}

void Animator::Update() {
  if (!current_) return;
  time_ += scene().time().deltaTime;
  const auto& keys = current_->keys;
  if (time_ >= keys.back().time) {
    Apply(keys.back());
    current_ = nullptr;
    return;
  }
  std::size_t i = 1;
  while (keys[i].time < time_) ++i;
  float span = keys[i].time - keys[i - 1].time;
  // With keys at 0.2 and 0.6 and time_ at 0.3, t is 0.1 / 0.4 = 0.25. Two keys at the same time
  // give a span of 0, which would divide by zero, so the later key is taken whole.
  Apply(Lerp(keys[i - 1], keys[i], span > 0 ? (time_ - keys[i - 1].time) / span : 1));
}

void Animator::OnDisable() {
  if (!current_) return;
  Apply(current_->keys.back());
  current_ = nullptr;
}

void Animator::Apply(const AnimationKey& key) {
  if (auto* rect = gameObject().GetComponent<RectTransform>()) {
    rect->anchoredPosition = restPosition_ + key.offset;
  } else {
    transform().localPosition = restPosition_ + key.offset;
  }
  transform().localScale = key.scale;
  opacity_ = key.opacity;
  if (auto* label = gameObject().GetComponent<TextLabel>()) {
    label->color.a = key.opacity;
    label->outlineColor.a = key.opacity;
  }
  if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->color.a = key.opacity;
}

}  // namespace engine
