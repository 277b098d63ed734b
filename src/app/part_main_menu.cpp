// The main menu: background picture, logo, score card, the ways into the game and the version.
#include "app/scene_kit.h"
#include "cosmetics/fondo.h"
#include "cosmetics/theme.h"
#include "cosmetics/themed_widgets.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "services/leader_board_manager.h"

using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

void BuildMainMenu(Assembly& a) {
  constexpr std::string_view g = "mainMenu";
  MainMenuUi& ui = a.out.ui.mainMenu;
  GameObject& screen = Screen(a, "Main Menu");
  ui.screen = &screen;
  GameObject& picture = FullScreen(a.scene, screen, "Menu Background");
  auto* pictureRect = picture.GetComponent<engine::RectTransform>();
  pictureRect->coversWindow = pictureRect->tilesAcross = true;
  ui.background = &AddImage(picture, "", engine::Color::White());
  ui.background->raycastTarget = false;
  ui.picture = &picture.AddComponent<Fondo>(a.backgrounds, *ui.background);
  // The lettering in layers, its rims in the theme's colours.
  GameObject& logo = Widget(a.scene, screen, "Logo", a.At(g, "logo"));
  ui.logo = &AddImage(logo, "ui/logo_base.svg", engine::Color::White());
  ui.logo->raycastTarget = false;
  const std::pair<const char*, engine::Color Theme::*> tinted[] = {
      {"ui/logo_shade.svg", &Theme::bordeBotton}, {"ui/logo_rim.svg", &Theme::tituloLetraBorde}};
  for (const auto& [sprite, colour] : tinted) {
    GameObject& layer = FullScreen(a.scene, logo, std::string("Logo ") + sprite);
    engine::Image& image = AddImage(layer, sprite, a.style.button);
    image.raycastTarget = false;
    FollowTheme(a.themes, layer, image.color, colour);
  }
  GameObject& top = FullScreen(a.scene, logo, "Logo Lettering");
  AddImage(top, "ui/logo.svg", engine::Color::White()).raycastTarget = false;
  GameObject& scores = Widget(a.scene, screen, "Score Card", a.At(g, "scoreCard"));
  ui.scoreCard = &AddImage(scores, kPanelSprite, a.style.panel);
  ui.scoreCard->raycastTarget = false;
  Text(a, scores, "Total Score Caption", a.At(g, "totalScoreCaption"), "total_score");
  ui.totalScore = &Text(a, scores, "Total Score", a.At(g, "totalScore"));
  Text(a, scores, "Best Stage Caption", a.At(g, "bestStageCaption"), "next_stage");
  ui.bestStage = &Text(a, scores, "Best Stage", a.At(g, "bestStage"));
  ui.play = MakeButton(a.scene, screen, "Play Button", a.At(g, "play"), "play", a.style,
                       Command(a, &GameManager::Jugar), "ui/icon_play.svg");
  ui.challenges =
      MakeButton(a.scene, screen, "Challenges Button", a.At(g, "challenges"), "challenges", a.style,
                 Command(a, &GameManager::MenuRetos), "ui/icon_challenges.svg");
  ui.shop = MakeButton(a.scene, screen, "Shop Button", a.At(g, "shop"), "shop", a.style,
                       Command(a, &GameManager::AbrirTienda), "ui/icon_shop.svg");
  ui.options = MakeButton(a.scene, screen, "Options Button", a.At(g, "options"), "", a.style,
                          Command(a, &GameManager::OptionMenu), "ui/icon_options.svg");
  ui.leaderboard =
      MakeButton(a.scene, screen, "Leaderboard Button", a.At(g, "leaderboard"), "", a.style,
                 Command(a, &GameManager::ShowLeaderBoard), "ui/icon_leaderboard.svg");
  ui.version = &Text(a, screen, "Version", a.At(g, "version"));
}
