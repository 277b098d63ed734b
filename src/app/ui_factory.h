// Small builders for the widgets the screens are made of, so the scene assembly reads as a
// description of each screen.
#pragma once

#include <functional>
#include <string>

#include "app/layout.h"
#include "app/scene_handles.h"
#include "cosmetics/theme.h"
#include "engine/core/scene.h"
#include "engine/render/color.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

class LocalizationManager;
class ThemeManager;

namespace ui_factory {

inline constexpr const char* kPanelSprite = "ui/panel.svg";
inline constexpr const char* kButtonSprite = "ui/button.svg";
inline constexpr const char* kRoundButtonSprite = "ui/round_button.svg";
inline constexpr const char* kButtonRimSprite = "ui/button_rim.svg";
inline constexpr const char* kRoundRimSprite = "ui/round_rim.svg";
inline constexpr const char* kPanelRimSprite = "ui/panel_rim.svg";

// What the screens' widgets are made with: the palette from the layout data, the texts their
// captions show and the theme their colours follow.
struct Style {
  Style(const Layout& layout, const LocalizationManager& texts, ThemeManager& themes);

  engine::Color panel;
  engine::Color button;  // the brand colour
  engine::Color text;
  engine::Color buttonText;
  engine::Color outline;
  engine::Color popup;  // popups hide what lies beneath them
  engine::Color backdrop;
  const LocalizationManager& texts;
  ThemeManager& themes;
};

// An object with a layout rectangle under `parent`, where `place` puts it.
engine::GameObject& Widget(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, const Place& place);

// A widget that fills its parent.
engine::GameObject& FullScreen(engine::Scene& scene, engine::GameObject& parent,
                               const std::string& name);

engine::Image& AddImage(engine::GameObject& widget, const std::string& sprite, engine::Color color);

engine::RichTextLabel& AddLabel(engine::GameObject& widget, float fontSize, engine::Color color);
// A label whose text is the localized value of `key` (none: a label the game writes).
engine::RichTextLabel& AddLabel(engine::GameObject& widget, float fontSize, engine::Color color,
                                const std::string& key, const LocalizationManager& texts);

// Makes `colour` (a widget's on `object`) follow one colour of the theme, keeping its opacity.
void FollowTheme(ThemeManager& themes, engine::GameObject& object, engine::Color& colour,
                 engine::Color Theme::*source);

// A sprite button with a localized caption and/or an icon (either may be empty) that runs
// `action` when pressed. The icon sits left of the caption, or in the middle without one.
ButtonHandle MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                        const Place& place, const std::string& captionKey, const Style& style,
                        std::function<void()> action, const std::string& icon = "");

}  // namespace ui_factory
