// Draws a sprite at its object's world transform, tinted by colour.
#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  Sprite sprite;
  Color color;
  bool enabled = true;
  int sortingOrder = 0;  // higher draws on top; ties keep creation order
  bool flipX = false;

  // World size: the sprite's pixel size at 100 px per unit, times the object's scale.
  Vec2 WorldSize() const;

 private:
  void OnAttach() override;
  void OnDetach() override;
};

}  // namespace engine
