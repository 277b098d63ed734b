#include "app/screen_tour.h"

#include <algorithm>

#include "challenges/retos_list.h"
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "playfield/controlador.h"
#include "services/game_services.h"
#include "services/leader_board_manager.h"
#include "services/leaderboard_screen.h"

namespace {
constexpr int kSettleFrames = 45;      // panels finish sliding in
constexpr int kPicturedChallenge = 1;  // one colour counts: the cakes must be told apart
using estado = GameManager::estado;
}  // namespace

const std::vector<std::string>& ScreenTour::Screens() {
  static const std::vector<std::string> screens{
      "menu",      "tutorial",    "countdown",         "playing",
      "pause",     "options",     "credits",           "more_games",
      "shop",      "challenges",  "challenge_details", "level_done",
      "game_over", "leaderboard", "challenge_run"};
  return screens;
}

// The match is exact, including case and underscores.
bool ScreenTour::Knows(const std::string& screen) {
  const auto& all = Screens();
  return std::find(all.begin(), all.end(), screen) != all.end();
}

ScreenTour::ScreenTour(const GameScene& game, const DesignerData& data, std::string screen,
                       std::uint64_t seed, int giveUpFrames)
    : game_(game),
      screen_(std::move(screen)),
      player_(game, data, seed, 1.0f),
      giveUpFrames_(giveUpFrames) {}

bool ScreenTour::Reached() const {
  GameManager& gm = *game_.gameManager;
  if (screen_ == "menu") return step_ > 0;
  if (screen_ == "tutorial")
    return game_.ui.tutorial.window->shown() && !game_.ui.tutorial.window->moving();
  if (screen_ == "countdown")
    return game_.ui.hud.countDown->enabled && game_.ui.hud.countDown->text == "2";
  if (screen_ == "playing") return game_.controlador->comenzar && gm.rules.GoalLeft() <= 2;
  if (screen_ == "challenge_run") return game_.controlador->comenzar && gm.activeCakes >= 4;
  if (screen_ == "pause") return gm.estadoJuego == estado::PAUSED;
  if (screen_ == "options") return gm.estadoJuego == estado::OPTION;
  if (screen_ == "credits") return game_.ui.options.creditsPanel->shown();
  if (screen_ == "more_games") return gm.estadoJuego == estado::MOREGAMES;
  if (screen_ == "shop") return gm.estadoJuego == estado::THEMES;
  if (screen_ == "challenges") return gm.estadoJuego == estado::MENURETOS;
  if (screen_ == "challenge_details")
    return game_.ui.challenges.details->shown() && !game_.ui.challenges.details->moving();
  if (screen_ == "level_done") return game_.ui.levelDone.screen->activeInHierarchy();
  if (screen_ == "game_over") return game_.ui.gameOver.screen->activeInHierarchy();
  if (screen_ == "leaderboard")
    return game_.ui.leaderboard.panel->shown() && !game_.ui.leaderboard.screen->waiting();
  return true;
}

// One command per frame, as a player's presses come one after another.
void ScreenTour::Step(engine::Scene& scene) {
  GameManager& gm = *game_.gameManager;
  const bool inRun = screen_ == "countdown" || screen_ == "playing" || screen_ == "pause" ||
                     screen_ == "level_done" || screen_ == "game_over" ||
                     screen_ == "challenge_run";
  if (screen_ == "tutorial") {
    if (gm.estadoJuego == estado::MENU) {
      // A profile that has closed the tutorial still gets it pictured. Only the flag in memory
      // is set: the tour quits before anything saves it.
      gm.progress().showTutorial = true;
      gm.Jugar();
    }
  } else if (inRun) {
    if (gm.estadoJuego == estado::MENU && screen_ == "challenge_run") {
      gm.IniciarPartida(true, kPicturedChallenge);
    } else if (gm.estadoJuego == estado::MENU) {
      gm.Jugar();
    } else if (gm.progress().showTutorial) {
      if (!game_.ui.tutorial.window->moving()) gm.CerrarTutorial();
    } else if (screen_ == "pause" && game_.controlador->comenzar) {
      gm.Pausa();
    } else if (screen_ == "playing" || screen_ == "level_done" || screen_ == "challenge_run") {
      player_.BeforeFrame(scene);  // plays the level for real
    }
    // game_over: no taps; the time runs out.
  } else if (screen_ == "options" || screen_ == "more_games" || screen_ == "credits") {
    if (gm.estadoJuego == estado::MENU)
      gm.OptionMenu();
    else if (screen_ == "more_games" && gm.estadoJuego == estado::OPTION)
      gm.MoreGames();
    else if (screen_ == "credits" && !game_.ui.options.creditsPanel->shown())
      gm.CreditsIn();
  } else if (screen_ == "shop") {
    gm.AbrirTienda();
  } else if (screen_ == "challenges") {
    gm.MenuRetos();
  } else if (screen_ == "challenge_details") {
    // The first challenge's: the one that tells what a challenge asks.
    if (gm.estadoJuego == estado::MENU)
      gm.MenuRetos();
    else if (!game_.ui.challenges.details->shown())
      game_.ui.challenges.list->AbrirPanel(0);
  } else if (screen_ == "leaderboard") {
    // The menu's button, once the start-up sign-in has ended either way.
    bool ready = !game_.services->signingIn();
    if (ready && !game_.ui.leaderboard.panel->shown() && !game_.ui.leaderboard.panel->moving())
      game_.leaderBoardManager->OnShowLeaderBoard();
  }
  ++step_;
}

void ScreenTour::BeforeFrame(engine::Scene& scene) {
  // With a limit of 300, 300 frames do their work and the next one quits without setting shown_,
  // so a caller can tell giving up from success.
  if (frames_ == giveUpFrames_) {
    scene.application().Quit();
    return;
  }
  ++frames_;
  // A negative count means the screen has not been reached. Once it is set, Reached is not asked
  // again, so a state that passes in the meantime doesn't restart the wait.
  if (settleFrames_ < 0) {
    if (Reached()) {
      settleFrames_ = kSettleFrames;
    } else {
      Step(scene);
    }
    return;
  }
  if (screen_ == "playing" || screen_ == "challenge_run") {
    player_.BeforeFrame(scene);  // the belt keeps moving meanwhile
  }
  // The frame that reaches the screen only sets the count. With 45, the next 45 frames count down
  // and the last of them quits.
  if (--settleFrames_ == 0) {
    shown_ = true;
    scene.application().Quit();
  }
}
