// The two screens a run ends on: level done and game over.
#include "app/scene_kit.h"
#include "engine/ui/animator.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "presentation/result_panel.h"
#include "presentation/texto_level_done.h"

using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

namespace {

// The grade's stars in a row above the praise, `step` apart about the place's centre.
void Stars(Assembly& a, GameObject& card, ResultPanel& result) {
  const Place& place = a.At("levelDone", "stars");
  const engine::Vec2 step = place.Mark("step");
  for (int i = 0; i < ResultPanel::kStars; ++i) {
    Place at = place;
    // Centres the row by taking half the index range off each index: 3 stars get offsets of -1, 0
    // and 1 steps, and 4 would get -1.5, -0.5, 0.5 and 1.5.
    at.at = place.at + step * (static_cast<float>(i) - (ResultPanel::kStars - 1) / 2.0f);
    GameObject& star = Widget(a.scene, card, "Star", at);
    // Each star starts as missed, so a card shown before any grade is set claims nothing.
    engine::Image& image = AddImage(star, "ui/star_missed.svg", engine::Color::White());
    image.raycastTarget = false;
    // The index is the star's position along the step, so filling from index 0 lights the row from
    // its first end.
    result.stars[static_cast<std::size_t>(i)] = &image;
  }
  // Both sprites have the size of the place, so swapping one for the other does not resize the
  // star.
  result.starEarned = {"ui/star_earned.svg", place.size};
  result.starMissed = {"ui/star_missed.svg", place.size};
}

// The score the run ended with; below it the points won in the run beside the best run, and the
// pop that says the run beat it.
void ScoreAgainstBest(Assembly& a, GameObject& card, ResultPanel& result) {
  LevelDoneUi& ui = a.out.ui.levelDone;
  constexpr std::string_view g = "levelDone";
  Text(a, card, "Score Caption", a.At(g, "scoreCaption"), "score");
  ui.score = &Text(a, card, "Score", a.At(g, "score"));
  Text(a, card, "Run Caption", a.At(g, "runCaption"), "this_run");
  result.run = &Text(a, card, "Run", a.At(g, "run"));
  Text(a, card, "Best Caption", a.At(g, "bestCaption"), "best");
  result.best = &Text(a, card, "Best", a.At(g, "best"));
  const Place& place = a.At(g, "newBest");
  GameObject& newBest = Widget(a.scene, card, "New Best", place);
  engine::RichTextLabel& label = AddLabel(newBest, place.font, a.style.button, "new_best", a.texts);
  label.outlineColor = engine::Color::White();
  label.outlineWidth = place.outline;
  result.newBestPop = &newBest.AddComponent<engine::Animator>();
  result.newBestPop->clips.push_back(
      {ResultPanel::kNewBestTrigger, a.data.layout.Motion("newBest")});
  result.newBest = &newBest;
  newBest.SetActive(false);
}

}  // namespace

void BuildLevelDone(Assembly& a) {
  constexpr std::string_view g = "levelDone";
  LevelDoneUi& ui = a.out.ui.levelDone;
  CardScreen parts = CardScreenOf(a, "Level Done", g, "");
  ui.screen = parts.screen;
  ui.title = parts.title;
  GameObject& card = *parts.card;
  const Place& praisePlace = a.At(g, "praise");
  GameObject& praise = Widget(a.scene, card, "Praise", praisePlace);
  auto& message = praise.AddComponent<TextoLevelDone>(a.texts);
  ui.praise = message.texto = &AddLabel(praise, praisePlace.font, a.style.button);
  FollowTheme(a.themes, praise, ui.praise->color, &Theme::fondoBoton);
  auto& result = card.AddComponent<ResultPanel>();
  Stars(a, card, result);
  ScoreAgainstBest(a, card, result);
  ui.result = &result;
  // The main-menu button sits left of next-level in a level run and alone in a challenge run.
  ui.mainMenu = MakeButton(a.scene, card, "Main Menu Button", a.At(g, "mainMenu"), "main_menu",
                           a.style, Command(a, &GameManager::MenuPrincipal));
  ui.nextLevel = MakeButton(a.scene, card, "Next Level Button", a.At(g, "nextLevel"), "next_level",
                            a.style, Command(a, &GameManager::NivelSiguiente));
  ui.restart = MakeButton(a.scene, card, "Restart Button", a.At(g, "restart"), "restart", a.style,
                          Command(a, &GameManager::Reiniciar), "ui/icon_restart.svg");
  a.out.dispenserView->praise = &message;
}

void BuildGameOver(Assembly& a) {
  constexpr std::string_view g = "gameOver";
  GameOverUi& ui = a.out.ui.gameOver;
  CardScreen parts = CardScreenOf(a, "Game Over", g, "game_over");
  ui.screen = parts.screen;
  GameObject& card = *parts.card;
  ui.reason = &Text(a, card, "Reason", a.At(g, "reason"));
  Text(a, card, "Total Caption", a.At(g, "totalCaption"), "total_score");
  ui.total = &Text(a, card, "Total", a.At(g, "total"));
  ui.stageCaption = &Text(a, card, "Stage Caption", a.At(g, "stageCaption"));
  ui.stage = &Text(a, card, "Stage", a.At(g, "stage"));
  ui.restart = MakeButton(a.scene, card, "Restart Button", a.At(g, "restart"), "restart", a.style,
                          Command(a, &GameManager::Reiniciar), "ui/icon_restart.svg");
  ui.mainMenu = MakeButton(a.scene, card, "Main Menu Button", a.At(g, "mainMenu"), "main_menu",
                           a.style, Command(a, &GameManager::MenuPrincipal));
}
