// The commands the screens' buttons call (and, for pause and main menu, the back button), but
// for the three that start a run, which are run setup's.
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/run_presenter.h"
#include "game/run_recorder.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "services/leader_board_manager.h"

void GameManager::MenuPrincipal() {
  // EnPartida has to be asked before DetenerPartida, which also ends the pause that EnPartida may
  // rely on.
  if (EnPartida()) {
    DetenerPartida();
    dispensador->Reiniciar();
    activeCakes = 0;
    soundManager->PlaySound(SoundManager::kClick);
    retoActual = nullptr;
  } else {
    if (estadoJuego == estado::OPTION) SaveData();
    soundManager->PlaySound(SoundManager::kClick);
  }
  MainMenu();
}

bool GameManager::EnPartida() const {
  switch (estadoJuego) {
    case estado::ARCADE:
    case estado::PAUSED:
    case estado::GAMEOVER:
    case estado::LEVELDONE:
      return true;
    default:
      return pause;  // the options or more-games screen opened from the pause screen
  }
}

void GameManager::Pausa() {
  // Only a run in play pauses: its end has already taken the controls away.
  if (estadoJuego != estado::ARCADE && estadoJuego != estado::PAUSED) return;
  RecordCommand(RunCommand::Pause);
  soundManager->PlaySound(SoundManager::kClick);
  if (pause) {
    pause = false;
    SetEstado(estado::ARCADE);
    menuManager->ScreenChange(estado::ARCADE);  // which takes the song up where it was held
    presenter->Resumed();
  } else {
    pause = true;
    ++pausas;
    SetEstado(estado::PAUSED);
    menuManager->ScreenChange(estado::PAUSED);
    musicManager->audioSource->Pause();
    presenter->Paused();
  }
}

// Does nothing when no pause is on. estadoJuego keeps its value, so the caller still has to set
// the state that follows.
void GameManager::SalirDePausa() {
  if (!pause) return;
  pause = false;
  menuManager->CerrarPausa();
}

void GameManager::SwitchTo(estado e) {
  soundManager->PlaySound(SoundManager::kClick);
  SetEstado(e);
  menuManager->ScreenChange(e);
}

void GameManager::OptionMenu() { SwitchTo(estado::OPTION); }
void GameManager::MoreGames() {
  if (estadoJuego == estado::OPTION || estadoJuego == estado::PAUSED) SwitchTo(estado::MOREGAMES);
}

void GameManager::CerrarMoreGames() {
  if (estadoJuego == estado::MOREGAMES) SwitchTo(pause ? estado::PAUSED : estado::OPTION);
}
void GameManager::AbrirTienda() { SwitchTo(estado::THEMES); }
void GameManager::MenuRetos() { SwitchTo(estado::MENURETOS); }

void GameManager::CerrarTutorial() {
  RecordCommand(RunCommand::Tutorial);
  progress().showTutorial = false;
  presenter->TutorialClosed();
}

void GameManager::RecordCommand(RunCommand command) {
  if (recorder) recorder->Command(scene().CommandFrame(), command);
}

void GameManager::CreditsIn() { menuManager->ShowCredits(true); }
void GameManager::CreditOut() { menuManager->ShowCredits(false); }

void GameManager::ShowLeaderBoard() { leaderBoardManager->OnShowLeaderBoard(); }

void GameManager::Policy() { application().OpenURL(privacyUrl); }
void GameManager::OpenPromotedGame() { application().OpenURL(promotedGameUrl); }
