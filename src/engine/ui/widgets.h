// The canvas widgets: images, buttons, text labels and rich-text labels, and the outline effect.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/render/render_target.h"
#include "engine/render/sprite.h"

namespace engine {

class Image : public Component {
 public:
  Sprite sprite;  // empty: a plain box of `color`
  Color color;
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;
  bool raycastTarget = true;  // counts for the pointer-over-widget query and button presses
  bool enabled = true;
};

class Button : public Component {
 public:
  // Click actions run in registration order when a press lands on the button.
  std::vector<std::function<void()>> onClick;
  bool interactable = true;
  Color disabledTint{0.78f, 0.78f, 0.78f, 0.5f};  // multiplies the button's image while disabled

  void AddListener(std::function<void()> action) { onClick.push_back(std::move(action)); }
  void Click();
};

// A text label; on a canvas it fills its layout rectangle, in the world it is centred on its
// object in a box of `worldSize` units.
class TextLabel : public Component {
 public:
  std::string text;
  float fontSize = 36;  // canvas units (world labels: units × 100)
  Color color = Color::Black();
  Color outlineColor = Color::Black();
  float outlineWidth = 0;  // canvas units
  TextAlign alignment = TextAlign::Center;
  bool enabled = true;
  bool raycastTarget = false;
  Vec2 worldSize{3, 1};
  int sortingOrder = 10;  // world labels only

  virtual bool rich() const { return false; }

 private:
  void OnAttach() override;
  void OnDetach() override;
};

// A label that understands <b>, <color=#rrggbb> and <size=N> tags.
class RichTextLabel : public TextLabel {
 public:
  bool rich() const override { return true; }
};

// Outline effect on a widget's text or image; its colour follows the theme (later).
class Outline : public Component {
 public:
  Color effectColor = Color::Black();
  float distance = 2;
};

}  // namespace engine
