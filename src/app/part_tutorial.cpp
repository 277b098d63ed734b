// The tutorial popup a new player gets before the first run.
#include "app/scene_kit.h"
#include "game/game_manager.h"

using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

void BuildTutorial(Assembly& a) {
  constexpr std::string_view g = "tutorial";
  TutorialUi& ui = a.out.ui.tutorial;
  auto close = Command(a, &GameManager::CerrarTutorial);
  const Place& place = a.At(g, "window");
  engine::PanelAnimator& animator = *Popup(a, *a.safe, "Tutorial Window", place, close).panel;
  GameObject& window = animator.gameObject();
  Title(a, window, "tutorial_title", place.font);
  Text(a, window, "Text", a.At(g, "text"), "tutorial_text");
  ui.close = MakeButton(a.scene, window, "Close Button", a.At(g, "close"), "close", a.style, close);
  window.SetActive(false);
  ui.window = &animator;
}
