// The commands the screens' buttons call (and, for pause and main menu, the back button).
#include "engine/core/scene.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"

void GameManager::Jugar() {
  soundManager->PlaySound(SoundManager::kRunStart);
  IniciarPartida(false, 0);
}

void GameManager::Reiniciar() {
  if (challengeMode) {
    IniciarPartida(true, retoActual->iD);
  } else {
    IniciarPartida(false, 0);
  }
}

void GameManager::NivelSiguiente() {
  soundManager->PlaySound(SoundManager::kRunStart);
  NextLevel();
}

void GameManager::MenuPrincipal() {
  if (estadoJuego == estado::GAMEOVER || estadoJuego == estado::LEVELDONE ||
      estadoJuego == estado::PAUSED) {
    StopAllRoutines();
    dispensador->Detener();
    controlador->comenzar = false;
    dispensador->Reiniciar();
    activeCakes = 0;
    pause = false;
    soundManager->PlaySound(SoundManager::kClick);
    retoActual = nullptr;
  } else {
    if (estadoJuego == estado::OPTION) SaveData();
    soundManager->PlaySound(SoundManager::kClick);
  }
  MainMenu();
}

void GameManager::Pausa() {
  soundManager->PlaySound(SoundManager::kClick);
  if (pause) {
    pause = false;
    SetEstado(estado::ARCADE);
    menuManager->ScreenChange(estado::ARCADE);
    musicManager->audioSource->Play();
  } else {
    pause = true;
    SetEstado(estado::PAUSED);
    menuManager->ScreenChange(estado::PAUSED);
    musicManager->audioSource->Pause();
  }
}

namespace {
void SwitchTo(GameManager& gm, GameManager::estado e) {
  gm.soundManager->PlaySound(SoundManager::kClick);
  gm.SetEstado(e);
  gm.menuManager->ScreenChange(e);
}
}  // namespace

void GameManager::OptionMenu() { SwitchTo(*this, estado::OPTION); }
void GameManager::MoreGames() { SwitchTo(*this, estado::MOREGAMES); }
void GameManager::AbrirTienda() { SwitchTo(*this, estado::THEMES); }
void GameManager::MenuRetos() { SwitchTo(*this, estado::MENURETOS); }

void GameManager::CerrarTutorial() {
  showTutorial = false;
  tutorialWindow->MoveOut();
}

void GameManager::CreditsIn() { menuManager->creditsPanel->MoveIn(); }
void GameManager::CreditOut() { menuManager->creditsPanel->MoveOut(); }

void GameManager::Policy() { application().OpenURL(privacyUrl); }
void GameManager::OpenPromotedGame() { application().OpenURL(promotedGameUrl); }
