// Small builders for the widgets the screens are made of, so the scene assembly reads as a
// description of each screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/scene.h"
#include "engine/render/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace ui_factory {

// Anchor points of a parent rectangle (x, y from the bottom left, 0 to 1).
inline constexpr engine::Vec2 kCenter{0.5f, 0.5f};
inline constexpr engine::Vec2 kTop{0.5f, 1};
inline constexpr engine::Vec2 kBottom{0.5f, 0};
inline constexpr engine::Vec2 kTopLeft{0, 1};
inline constexpr engine::Vec2 kTopRight{1, 1};
inline constexpr engine::Vec2 kBottomLeft{0, 0};

inline constexpr const char* kPanelSprite = "ui/panel.svg";
inline constexpr const char* kButtonSprite = "ui/button.svg";
inline constexpr const char* kRoundButtonSprite = "ui/round_button.svg";
inline constexpr const char* kButtonRimSprite = "ui/button_rim.svg";
inline constexpr const char* kRoundRimSprite = "ui/round_rim.svg";
inline constexpr const char* kPanelRimSprite = "ui/panel_rim.svg";

struct Style {
  engine::Color panel{1, 1, 1, 0.96f};
  engine::Color button{0.9f, 0.29f, 0.5f, 1};
  engine::Color text{0.35f, 0.16f, 0.25f, 1};
  engine::Color buttonText = engine::Color::White();
  engine::Color outline{0.55f, 0.11f, 0.28f, 1};
  engine::Color popup{1, 1, 1, 1};                // popups hide what lies beneath them
  engine::Color backdrop{0.22f, 0.07f, 0.14f, 0.55f};
};

// An object with a layout rectangle under `parent`.
engine::GameObject& Widget(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

// A widget that fills its parent.
engine::GameObject& FullScreen(engine::Scene& scene, engine::GameObject& parent, const std::string& name);

engine::Image& AddImage(engine::GameObject& widget, const std::string& sprite, engine::Color color);

// A label; with a key, its text is the localized value of the key.
engine::RichTextLabel& AddLabel(engine::GameObject& widget, float fontSize, engine::Color color,
                                const std::string& key = "");

// A sprite button with a localized caption and/or an icon (either may be empty) that runs
// `action` when pressed. The icon sits left of the caption, or in the middle without one.
engine::Button& MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           const std::string& captionKey, const Style& style,
                           std::function<void()> action, const std::string& icon = "");

// The icon image of a button made with one.
engine::Image* IconOf(engine::Button& button);

}  // namespace ui_factory
