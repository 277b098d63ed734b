#include "app/ui_factory.h"

#include "cosmetics/themed_widgets.h"
#include "presentation/localization_manager.h"

namespace ui_factory {

Style::Style(const Layout& layout, const LocalizationManager& shownTexts, ThemeManager& followed)
    : panel(layout.Colour("panel")),
      button(layout.Colour("brand")),
      text(layout.Colour("text")),
      buttonText(layout.Colour("buttonText")),
      outline(layout.Colour("outline")),
      popup(layout.Colour("popup")),
      backdrop(layout.Colour("backdrop")),
      texts(shownTexts),
      themes(followed) {}

engine::GameObject& Widget(engine::Scene& scene, engine::GameObject& parent,
                           const std::string& name, const Place& place) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  object.AddComponent<engine::RectTransform>().Place(place.anchor, place.at, place.size);
  return object;
}

engine::GameObject& FullScreen(engine::Scene& scene, engine::GameObject& parent,
                               const std::string& name) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  object.AddComponent<engine::RectTransform>().Stretch();
  return object;
}

engine::Image& AddImage(engine::GameObject& widget, const std::string& sprite,
                        engine::Color color) {
  auto& image = widget.AddComponent<engine::Image>();
  image.sprite.path = sprite;
  image.color = color;
  return image;
}

engine::RichTextLabel& AddLabel(engine::GameObject& widget, float fontSize, engine::Color color) {
  auto& label = widget.AddComponent<engine::RichTextLabel>();
  label.fontSize = fontSize;
  label.color = color;
  return label;
}

engine::RichTextLabel& AddLabel(engine::GameObject& widget, float fontSize, engine::Color color,
                                const std::string& key, const LocalizationManager& texts) {
  engine::RichTextLabel& label = AddLabel(widget, fontSize, color);
  if (!key.empty()) widget.AddComponent<LocalizedText>(texts, key);
  return label;
}

void FollowTheme(ThemeManager& themes, engine::GameObject& object, engine::Color& colour,
                 engine::Color Theme::*source) {
  auto& tint = object.AddComponent<ThemeTint>(themes);
  tint.target = &colour;
  tint.source = source;
}

namespace {
constexpr float kCaptionEnd = 0.3f;  // a caption's room at a pill's end, in button heights
constexpr float kIconGap = 0.1f;     // between an icon and its caption
}  // namespace

ButtonHandle MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                        const Place& place, const std::string& captionKey, const Style& style,
                        std::function<void()> action, const std::string& icon) {
  engine::GameObject& object = Widget(scene, parent, name, place);
  const engine::Vec2 size = place.size;
  const bool pill = size.x > size.y * 1.3f;
  auto& themed = object.AddComponent<ThemeButton>(style.themes);
  themed.fondoBoton = &AddImage(object, pill ? kButtonSprite : kRoundButtonSprite, style.button);
  engine::GameObject& rim = FullScreen(scene, object, name + " rim");
  themed.bordeBotton = &AddImage(rim, pill ? kButtonRimSprite : kRoundRimSprite, style.outline);
  themed.bordeBotton->raycastTarget = false;
  ButtonHandle handle;
  handle.themed = &themed;
  handle.button = &object.AddComponent<engine::Button>();
  handle.button->AddListener(std::move(action));
  const float iconSize = size.y * 0.58f;
  const bool withCaption = !captionKey.empty();
  if (!icon.empty()) {
    Place iconPlace;
    iconPlace.at = withCaption ? engine::Vec2{-size.x / 2 + size.y * 0.55f, 2} : engine::Vec2{0, 2};
    iconPlace.size = {iconSize, iconSize};
    engine::GameObject& image = Widget(scene, object, name + " icon", iconPlace);
    themed.icono = handle.icon = &AddImage(image, icon, style.buttonText);
    themed.icono->raycastTarget = false;
    themed.bordeIcono = &image.AddComponent<engine::Outline>();
  }
  if (withCaption) {
    // The caption keeps clear of the pill's round ends, and of the icon by a gap.
    engine::GameObject& caption = FullScreen(scene, object, name + " caption");
    const float end = size.y * kCaptionEnd;
    const float left = icon.empty() ? end : size.y * 0.55f + iconSize / 2 + size.y * kIconGap;
    auto* rect = caption.GetComponent<engine::RectTransform>();
    rect->anchoredPosition = {(left - end) / 2, 0};
    rect->sizeDelta = {-(left + end), 0};
    // A place may set a smaller type for a row of buttons whose captions run long.
    const float fontSize = place.font > 0 ? place.font : size.y * 0.42f;
    handle.caption = &AddLabel(caption, fontSize, style.buttonText, captionKey, style.texts);
    handle.caption->outlineColor = style.outline;
    handle.caption->outlineWidth = 2;
    themed.caption = handle.caption;
  }
  return handle;
}

}  // namespace ui_factory
