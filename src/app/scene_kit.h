// The pieces several screens are made of (labels, cards, titles, popups, scrolling lists) and
// the world's sprites, so that each screen's unit reads as a description of that screen.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/scene_parts.h"
#include "engine/render/particle_effect.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/one_shot.h"
#include "engine/ui/scroll.h"
#include "playfield/contact_tag.h"

namespace scene_kit {

engine::SpriteRenderer& AddSprite(engine::GameObject& object, const std::string& path,
                                  engine::Vec2 pixels, engine::Color color, int order);
// A world object under `parent` at its place, drawn with `sprite` at the place's size and colour.
engine::GameObject& SpriteObject(Assembly& a, engine::GameObject* parent, const std::string& name,
                                 const Place& place, const std::string& sprite, int order);
// The root of a pooled item: tagged, moving, and built inactive, so that only the pool's
// hand-out starts it.
engine::GameObject& PooledRoot(engine::Scene& s, const std::string& name, ContactTag tag);
// Makes `object` a hidden effect that shows, plays `motion` once and hides again.
engine::OneShot& OneShotEffect(engine::GameObject& object,
                               const std::vector<engine::AnimationKey>& motion);
engine::ParticleEffect& Particles(engine::GameObject& object,
                                  const engine::ParticleEffect::Settings& look);

// A label in the text colour at its place and font size.
engine::RichTextLabel& Text(Assembly& a, engine::GameObject& parent, const std::string& name,
                            const Place& place, const std::string& key = "");
// A screen: fills the safe area, built hidden.
engine::GameObject& Screen(Assembly& a, const std::string& name);
// A themed panel under `parent`, at its place.
engine::GameObject& Card(Assembly& a, engine::GameObject& parent, const std::string& name,
                         const Place& place);
// A card's title on a ribbon in the theme's button colours.
engine::RichTextLabel& Title(Assembly& a, engine::GameObject& card, const std::string& key,
                             float fontSize);
// A screen that is one card with a title: the card's place is the group's "card" entry, whose
// font is the title's.
struct CardScreen {
  engine::GameObject* screen = nullptr;
  engine::GameObject* card = nullptr;
  engine::RichTextLabel* title = nullptr;
};
CardScreen CardScreenOf(Assembly& a, const std::string& name, std::string_view group,
                        const std::string& titleKey);
// A screen that is a tall card for a list, with a title and a way back to the menu.
CardScreen ListScreen(Assembly& a, const std::string& name, const std::string& titleKey,
                      ButtonHandle& back);
// The designer's slide time and easing for a panel.
void EasePanel(Assembly& a, engine::PanelAnimator& panel);
// A popup in `parent`: a dimmed backdrop that holds every press, and the named panel that slides
// in over it from its place's "hiddenAt". `close` is what its close button and the back button do
// (a popup whose closing is made on its panel sets it afterwards).
engine::ModalPanel& Popup(Assembly& a, engine::GameObject& parent, const std::string& name,
                          const Place& place, std::function<void()> close = {});

// A scrolling list in `parent`: the viewport (where the list behaviour `T`, made with `args`,
// sits), its content and a scrollbar at its right.
struct ScrollParts {
  engine::GameObject* viewport = nullptr;
  engine::RectTransform* content = nullptr;
  engine::Scrollbar* scrollbar = nullptr;
};
ScrollParts ScrollingViewport(Assembly& a, engine::GameObject& parent, const std::string& name,
                              const Place& place);

template <class T, class... Args>
T& ScrollingList(Assembly& a, engine::GameObject& parent, const std::string& name,
                 const Place& place, Args&&... args) {
  ScrollParts parts = ScrollingViewport(a, parent, name, place);
  auto& list = parts.viewport->AddComponent<T>(std::forward<Args>(args)...);
  list.listRoot = parts.content;
  list.scrollbar = parts.scrollbar;
  return list;
}

}  // namespace scene_kit
