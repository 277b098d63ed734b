#include "app/scene_kit.h"

#include "cosmetics/themed_widgets.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/panel_animator.h"
#include "game/game_manager.h"

using engine::GameObject;
using namespace ui_factory;

std::function<void()> Command(Assembly& a, std::function<void(GameManager&)> command) {
  return [&controller = a.controller, command = std::move(command)] { command(controller); };
}

namespace scene_kit {

engine::SpriteRenderer& AddSprite(GameObject& object, const std::string& path, engine::Vec2 pixels,
                                  engine::Color color, int order) {
  auto& r = object.AddComponent<engine::SpriteRenderer>();
  r.sprite = {path, pixels};
  r.color = color;
  r.sortingOrder = order;
  return r;
}

GameObject& SpriteObject(Assembly& a, GameObject* parent, const std::string& name,
                         const Place& place, const std::string& sprite, int order) {
  GameObject& object = a.scene.CreateObject(name, parent);
  object.transform().localPosition = place.at;
  AddSprite(object, sprite, place.size, place.colour, order);
  return object;
}

GameObject& PooledRoot(engine::Scene& s, const std::string& name, ContactTag tag) {
  GameObject& root = s.CreateObject(name);
  root.SetActive(false);
  root.SetTag(tag);
  root.AddComponent<engine::Rigidbody2D>();
  return root;
}

engine::OneShot& OneShotEffect(GameObject& object,
                               const std::vector<engine::AnimationKey>& motion) {
  auto& animator = object.AddComponent<engine::Animator>();
  // The clip is filed under the effect's own trigger constant, which ties the motion to the
  // OneShot added below.
  animator.clips.push_back({engine::OneShot::kTrigger, motion});
  auto& effect = object.AddComponent<engine::OneShot>();
  effect.animator = &animator;
  object.SetActive(false);
  return effect;
}

engine::ParticleEffect& Particles(GameObject& object,
                                  const engine::ParticleEffect::Settings& look) {
  auto& effect = object.AddComponent<engine::ParticleEffect>();
  effect.settings = look;
  return effect;
}

engine::RichTextLabel& Text(Assembly& a, GameObject& parent, const std::string& name,
                            const Place& place, const std::string& key) {
  GameObject& object = Widget(a.scene, parent, name, place);
  return AddLabel(object, place.font, a.style.text, key, a.texts);
}

GameObject& Screen(Assembly& a, const std::string& name) {
  GameObject& screen = FullScreen(a.scene, *a.safe, name);
  screen.SetActive(false);
  return screen;
}

GameObject& Card(Assembly& a, GameObject& parent, const std::string& name, const Place& place) {
  GameObject& card = Widget(a.scene, parent, name, place);
  auto& themed = card.AddComponent<ThemePanel>(a.themes);
  themed.fondo = &AddImage(card, kPanelSprite, a.style.panel);
  GameObject& rim = FullScreen(a.scene, card, name + " rim");
  themed.borde = &AddImage(rim, kPanelRimSprite, a.style.button);
  themed.borde->raycastTarget = false;
  return card;
}

engine::RichTextLabel& Title(Assembly& a, GameObject& card, const std::string& key,
                             float fontSize) {
  const Place& place = a.At("kit", "title");
  GameObject& ribbon = Widget(a.scene, card, "Title", place);
  auto& themed = ribbon.AddComponent<ThemeTitulo>(a.themes);
  themed.fondoBoton = &AddImage(ribbon, kButtonSprite, a.style.button);
  GameObject& rim = FullScreen(a.scene, ribbon, "Title rim");
  themed.bordeBotton = &AddImage(rim, kButtonRimSprite, a.style.outline);
  GameObject& text = FullScreen(a.scene, ribbon, "Title text");
  themed.texto = &AddLabel(text, fontSize, engine::Color::White(), key, a.texts);
  themed.texto->outlineWidth = place.outline;
  for (engine::Image* image : {themed.fondoBoton, themed.bordeBotton}) image->raycastTarget = false;
  return *themed.texto;
}

CardScreen CardScreenOf(Assembly& a, const std::string& name, std::string_view group,
                        const std::string& titleKey) {
  const Place& place = a.At(group, "card");
  CardScreen parts;
  parts.screen = &Screen(a, name);
  parts.card = &Card(a, *parts.screen, name + " Card", place);
  // The card's place does double duty: its font is the title's size, not that of text on the card.
  parts.title = &Title(a, *parts.card, titleKey, place.font);
  return parts;
}

CardScreen ListScreen(Assembly& a, const std::string& name, const std::string& titleKey,
                      ButtonHandle& back) {
  CardScreen parts = CardScreenOf(a, name, "listScreen", titleKey);
  back = MakeButton(a.scene, *parts.card, "Back Button", a.At("listScreen", "back"), "back",
                    a.style, Command(a, &GameManager::MenuPrincipal), "ui/icon_back.svg");
  return parts;
}

void EasePanel(Assembly& a, engine::PanelAnimator& panel) {
  panel.duration = a.data.feel.panelSeconds;
  panel.easing = a.data.feel.panelEasing;
}

engine::ModalPanel& Popup(Assembly& a, GameObject& parent, const std::string& name,
                          const Place& place, std::function<void()> close) {
  GameObject& root = FullScreen(a.scene, parent, name + " Popup");
  auto& modal = root.AddComponent<engine::ModalPanel>();
  GameObject& backdrop = FullScreen(a.scene, root, name + " Backdrop");
  backdrop.GetComponent<engine::RectTransform>()->coversWindow = true;
  modal.backdrop = &AddImage(backdrop, "", a.style.backdrop);
  GameObject& panel = Widget(a.scene, root, name, place);
  AddImage(panel, kPanelSprite, a.style.popup);
  auto& animator = panel.AddComponent<engine::PanelAnimator>();
  animator.hiddenPosition = place.Mark("hiddenAt");
  animator.shownPosition = place.at;
  EasePanel(a, animator);
  modal.panel = &animator;
  modal.close = std::move(close);
  return modal;
}

ScrollParts ScrollingViewport(Assembly& a, GameObject& parent, const std::string& name,
                              const Place& place) {
  GameObject& viewport = Widget(a.scene, parent, name, place);
  AddImage(viewport, "", engine::Color::Clear());
  GameObject& content = a.scene.CreateObject(name + " Content", &viewport);
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  const Place& inset = a.At("kit", "scrollContent");
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  contentRect.sizeDelta = inset.size;
  contentRect.anchoredPosition = inset.at;
  Place barPlace = a.At("kit", "scrollbar");
  barPlace.size.y = place.size.y;
  GameObject& bar = Widget(a.scene, viewport, name + " Scrollbar", barPlace);
  AddImage(bar, "", barPlace.colour).raycastTarget = false;
  GameObject& handle = Widget(a.scene, bar, name + " Handle", a.At("kit", "scrollHandle"));
  engine::Image& thumb = AddImage(handle, "", a.style.button);
  thumb.raycastTarget = false;
  FollowTheme(a.themes, handle, thumb.color, &Theme::fondoBoton);
  auto& scrollbar = bar.AddComponent<engine::Scrollbar>();
  scrollbar.handle = handle.GetComponent<engine::RectTransform>();
  auto& scroll = viewport.AddComponent<engine::ScrollRect>();
  scroll.content = &contentRect;
  scroll.verticalScrollbar = &scrollbar;
  return {&viewport, &contentRect, &scrollbar};
}

}  // namespace scene_kit
