/*
 * Computes a widget's rectangle from its parent's, using anchors, pivot, size and scale, and
 * offers two shortcuts for setting those fields.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/transform.h"

namespace engine {

Rect RectTransform::Layout(const Rect& parent) const {
  Vec2 amin{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
  Vec2 amax{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
  // Anchors at 0 and 1 on a 640-wide parent with a sizeDelta of -40 give 600; equal anchors leave
  // sizeDelta as the whole size.
  Vec2 size = (amax - amin) + sizeDelta;
  Vec2 reference{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
  Vec2 pivotPoint = reference + anchoredPosition;
  // The object's scale grows the rectangle about its pivot, so animated pops keep their centre.
  size = size * transform().localScale;
  return {pivotPoint.x - pivot.x * size.x, pivotPoint.y - pivot.y * size.y, size.x, size.y};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 size) {
  anchorMin = anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::Stretch(float margin) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  // Both edges give up the margin, hence twice; the default centre pivot splits the loss evenly
  // between them.
  sizeDelta = {-2 * margin, -2 * margin};
}

}  // namespace engine
