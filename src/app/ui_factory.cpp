#include "app/ui_factory.h"

#include "presentation/localization_manager.h"

namespace ui_factory {

engine::GameObject& Widget(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  object.AddComponent<engine::RectTransform>().Place(anchor, position, size);
  return object;
}

engine::GameObject& FullScreen(engine::Scene& scene, engine::GameObject& parent, const std::string& name) {
  engine::GameObject& object = scene.CreateObject(name, &parent);
  object.AddComponent<engine::RectTransform>().Stretch();
  return object;
}

engine::Image& AddImage(engine::GameObject& widget, const std::string& sprite, engine::Color color) {
  auto& image = widget.AddComponent<engine::Image>();
  image.sprite.path = sprite;
  image.color = color;
  return image;
}

engine::RichTextLabel& AddLabel(engine::GameObject& widget, float fontSize, engine::Color color,
                                const std::string& key) {
  auto& label = widget.AddComponent<engine::RichTextLabel>();
  label.fontSize = fontSize;
  label.color = color;
  if (!key.empty()) widget.AddComponent<LocalizedText>().key = key;
  return label;
}

engine::Button& MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                           engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size,
                           const std::string& captionKey, const Style& style,
                           std::function<void()> action) {
  engine::GameObject& object = Widget(scene, parent, name, anchor, position, size);
  AddImage(object, size.x > size.y * 1.3f ? kButtonSprite : kRoundButtonSprite, style.button);
  auto& button = object.AddComponent<engine::Button>();
  button.AddListener(std::move(action));
  if (!captionKey.empty()) {
    engine::GameObject& caption = FullScreen(scene, object, name + " caption");
    auto& label = AddLabel(caption, size.y * 0.42f, style.buttonText, captionKey);
    label.outlineColor = style.outline;
    label.outlineWidth = 2;
  }
  return button;
}

}  // namespace ui_factory
