// The two screens a run ends on: level done and game over.
#include "app/scene_kit.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "playfield/dispensador.h"
#include "presentation/texto_level_done.h"

using engine::GameObject;
using namespace scene_kit;
using namespace ui_factory;

void BuildLevelDone(Assembly& a) {
  constexpr std::string_view g = "levelDone";
  LevelDoneUi& ui = a.out.ui.levelDone;
  CardScreen parts = CardScreenOf(a, "Level Done", g, "");
  a.menu->levelDoneScreen = ui.screen = parts.screen;
  a.menu->nivelCompletado = parts.title;
  GameObject& card = *parts.card;
  const Place& praisePlace = a.At(g, "praise");
  GameObject& praise = Widget(a.scene, card, "Praise", praisePlace);
  auto& message = praise.AddComponent<TextoLevelDone>();
  ui.praise = message.texto = &AddLabel(praise, praisePlace.font, a.style.button);
  FollowTheme(praise, ui.praise->color, &Theme::fondoBoton);
  Text(a, card, "Score Caption", a.At(g, "scoreCaption"), "score");
  a.menu->puntosConseguidos = &Text(a, card, "Score", a.At(g, "score"));
  // The main-menu button sits left of next-level in a level run and alone in a challenge run.
  ui.mainMenu = MakeButton(a.scene, card, "Main Menu Button", a.At(g, "mainMenu"), "main_menu",
                           a.style, Command(&GameManager::MenuPrincipal));
  ui.nextLevel = MakeButton(a.scene, card, "Next Level Button", a.At(g, "nextLevel"), "next_level",
                            a.style, Command(&GameManager::NivelSiguiente));
  a.menu->nextLevelButton = &ui.nextLevel.object();
  ui.restart = MakeButton(a.scene, card, "Restart Button", a.At(g, "restart"), "restart", a.style,
                          Command(&GameManager::Reiniciar), "ui/icon_restart.svg");
  a.out.dispensador->mensajeFinal = &message;
}

void BuildGameOver(Assembly& a) {
  constexpr std::string_view g = "gameOver";
  GameOverUi& ui = a.out.ui.gameOver;
  CardScreen parts = CardScreenOf(a, "Game Over", g, "game_over");
  a.menu->gameOverScreen = ui.screen = parts.screen;
  GameObject& card = *parts.card;
  Text(a, card, "Total Caption", a.At(g, "totalCaption"), "total_score");
  a.menu->GameOverPTotales = &Text(a, card, "Total", a.At(g, "total"));
  Text(a, card, "Stage Caption", a.At(g, "stageCaption"), "best_stage");
  a.menu->GameOverMaxStage = &Text(a, card, "Stage", a.At(g, "stage"));
  ui.restart = MakeButton(a.scene, card, "Restart Button", a.At(g, "restart"), "restart", a.style,
                          Command(&GameManager::Reiniciar), "ui/icon_restart.svg");
  ui.mainMenu = MakeButton(a.scene, card, "Main Menu Button", a.At(g, "mainMenu"), "main_menu",
                           a.style, Command(&GameManager::MenuPrincipal));
}
