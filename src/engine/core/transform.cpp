#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {
namespace {
Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;
  float r = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

Transform::World Transform::world() const {
  if (!parent_) return {localPosition, localScale, localRotation};
  const World p = parent_->world();
  return {p.position + Rotate(localPosition * p.scale, p.rotation), p.scale * localScale,
          p.rotation + localRotation};
}

Vec2 Transform::position() const {
  if (!parent_) return localPosition;
  const World p = parent_->world();
  return p.position + Rotate(localPosition * p.scale, p.rotation);
}

void Transform::SetPosition(Vec2 world) {
  if (!parent_) {
    localPosition = world;
    return;
  }
  const World p = parent_->world();
  // Undoes the parent in reverse order: move, rotate back, then divide by scale. With a parent at
  // (10, 0), scale 2, rotation 90, world (10, 4) gives (4, 0), then (2, 0).
  Vec2 local = Rotate(world - p.position, -p.rotation);
  localPosition = {p.scale.x != 0 ? local.x / p.scale.x : 0,
                   p.scale.y != 0 ? local.y / p.scale.y : 0};
}

Vec2 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale : localScale;
}

float Transform::rotation() const {
  return parent_ ? parent_->rotation() + localRotation : localRotation;
}

void Transform::SetParent(Transform* parent) {
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) {
    // Room for a few children in one block: most parents have a handful.
    constexpr std::size_t kUsualChildren = 4;
    if (parent_->children_.empty()) parent_->children_.reserve(kUsualChildren);
    parent_->children_.push_back(this);
  }
  gameObject().scene().TreeChanged();
}

}  // namespace engine
