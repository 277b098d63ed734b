// What lies over the play field outside the screens: the menus' wash, band and frame, and the
// messages of a run (level done, game over, bonus).
#include "app/scene_kit.h"
#include "engine/ui/animator.h"
#include "game/menu_manager.h"
#include "playfield/dispensador.h"

using engine::Color;
using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

// Builds what shows over the play field without being a screen: the Fader's three full-screen
// images, and the level-done, game-over and bonus messages. CoverImage and MessagePanel do the
// shared work, and FollowTheme ties colours to fields of the theme. The fader goes to a.menu,
// while the messages go to the dispenser, which must therefore exist before BuildRunMessages runs.
constexpr std::string_view g = "runMessages";

engine::Image& CoverImage(Assembly& a, GameObject& parent, const std::string& name,
                          const std::string& sprite, const Place& place, bool coversWindow) {
  GameObject& object = FullScreen(a.scene, parent, name);
  auto* rect = object.GetComponent<engine::RectTransform>();
  rect->coversWindow = coversWindow;
  rect->tilesAcross = !sprite.empty();  // a picture keeps the frame's scale beside it
  engine::Image& image = AddImage(object, sprite, place.colour);
  image.raycastTarget = false;
  return image;
}

engine::PanelAnimator& MessagePanel(Assembly& a, const std::string& name, const std::string& key) {
  const Place& place = a.At(g, "panel");
  GameObject& panel = Widget(a.scene, *a.safe, name, place);
  engine::Image& back = AddImage(panel, kPanelSprite, a.style.panel);
  back.raycastTarget = false;
  FollowTheme(a.themes, panel, back.color, &Theme::Background1);
  engine::RichTextLabel& text = Text(a, panel, "Text", a.At(g, "text"), key);
  FollowTheme(a.themes, text.gameObject(), text.color, &Theme::letraBorde);
  auto& animator = panel.AddComponent<engine::PanelAnimator>();
  animator.shownPosition = place.at;
  animator.hiddenPosition = place.Mark("hiddenAt");
  EasePanel(a, animator);
  return animator;
}

}  // namespace

// A wash that hides the play field, a band of sprinkles and a frame.
void BuildOverlay(Assembly& a) {
  GameObject& object = FullScreen(a.scene, *a.canvas, "Fader");
  engine::Image& wash = CoverImage(a, object, "Fader Wash", "", a.At("overlay", "wash"), true);
  CoverImage(a, object, "Fader Band", "backgrounds/background_1.svg", a.At("overlay", "band"),
             true);
  engine::Image& frame =
      CoverImage(a, object, "Fader Frame", "ui/frame.svg", a.At("overlay", "frame"), false);
  FollowTheme(a.themes, wash.gameObject(), wash.color, &Theme::Background1);
  FollowTheme(a.themes, frame.gameObject(), frame.color, &Theme::fondoBoton);
  a.out.ui.overlay.screen = &object;
  a.out.ui.overlay.wash = &wash;
  a.out.ui.overlay.frame = &frame;
}

void BuildRunMessages(Assembly& a) {
  Dispensador& d = *a.out.dispensador;
  engine::PanelAnimator& levelDone = MessagePanel(a, "Level Done Message", "level_done");
  engine::PanelAnimator& gameOver = MessagePanel(a, "Game Over Message", "game_over");
  const Place& place = a.At(g, "bonus");
  GameObject& bonus = Widget(a.scene, *a.safe, "Bonus", place);
  engine::TextLabel& label = AddLabel(bonus, place.font, a.style.button);
  FollowTheme(a.themes, bonus, label.color, &Theme::fondoBoton);
  label.outlineColor = Color::White();
  label.outlineWidth = place.outline;
  label.enabled = false;
  auto& pop = bonus.AddComponent<engine::Animator>();
  pop.clips.push_back({"bonus", a.data.layout.Motion("bonus")});
  levelDone.onShown.push_back([&d] { d.ActivarParticulasLevelDone(); });
  DispenserPresenter& view =
      *(a.out.dispenserView = &bonus.AddComponent(std::move(a.dispenserView)));
  view.levelDoneMessage = &levelDone;
  view.gameOverMessage = &gameOver;
  view.bonus = &label;
  view.bonusPop = &pop;
}
