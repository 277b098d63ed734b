#include "game/menu_manager.h"

#include <cstdio>

#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "presentation/localization_manager.h"
#include "presentation/music_manager.h"

void MenuManager::Init(GameManager::estado state, float shownVersion, const Progress& progress) {
  ENGINE_CHECK(texts, "the scene assembly hands the menus the texts");
  progress_ = &progress;
  ScreenChange(state);
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(shownVersion));
  version->text = text;
}

void MenuManager::ShowOverlay(bool visible) {
  if (overlay) overlay->SetActive(visible);
}

void MenuManager::ScreenChange(GameManager::estado estadoJuego) {
  using estado = GameManager::estado;
  switch (estadoJuego) {
    case estado::MENU:
      ShowOverlay(true);
      if (backButton->activeSelf()) Hide(backButton);
      Show(mainMenu);
      if (!(musicManager->audioSource->clip == musicManager->canciones[MusicManager::kMenuSong])) {
        musicManager->PlaySong(MusicManager::kMenuSong);
      }
      for (engine::GameObject* s :
           {HUD, gameOverScreen, levelDoneScreen, optionScreen, shop, menuRetos}) {
        Hide(s);
      }
      break;
    case estado::ARCADE:
      ShowOverlay(false);
      Hide(mainMenu);
      Show(HUD);
      musicManager->ResumeOrPlay(scene().random().RangeInclusive(1, 3));
      for (engine::GameObject* s : {gameOverScreen, levelDoneScreen, optionScreen, menuRetos})
        Hide(s);
      break;
    case estado::GAMEOVER:
      ShowOverlay(true);
      Hide(mainMenu);
      Hide(HUD);
      Show(gameOverScreen);
      Hide(levelDoneScreen);
      ActualizarMainScorePanel();
      break;
    case estado::LEVELDONE:
      ShowOverlay(true);
      Hide(mainMenu);
      Hide(HUD);
      Hide(gameOverScreen);
      Show(levelDoneScreen);
      ActualizarMainScorePanel();
      break;
    case estado::PAUSED:
      ShowOverlay(true);
      botonMenuPrincipal->anchoredPosition = menuButtonPaused;
      Show(backButton);
      Hide(HUD);
      tituloOpciones->text = texts->GetLocalizedValue("pause");
      Show(optionScreen);
      Hide(moreGamesScreen);
      break;
    case estado::OPTION:
      botonMenuPrincipal->anchoredPosition = menuButtonOptions;
      Hide(backButton);  // resume belongs to the pause screen only
      Hide(mainMenu);
      tituloOpciones->text = texts->GetLocalizedValue("options");
      Show(optionScreen);
      Hide(moreGamesScreen);
      break;
    case estado::MOREGAMES:
      Hide(optionScreen);
      Show(moreGamesScreen);
      break;
    case estado::THEMES:
      Hide(mainMenu);
      Show(shop);
      break;
    case estado::MENURETOS:
      Hide(mainMenu);
      Show(menuRetos);
      break;
  }
}

void MenuManager::CerrarPausa() {
  creditsPanel->MoveOut();
  for (engine::GameObject* s : {optionScreen, moreGamesScreen, backButton}) Hide(s);
  ShowOverlay(false);
  Show(HUD);
}

void MenuManager::ShowCredits(bool shown) {
  if (shown) {
    creditsPanel->MoveIn();
  } else {
    creditsPanel->MoveOut();
  }
}

void MenuManager::ActualizarMainScorePanel() {
  puntosTotales->text = std::to_string(progress_->GetPuntosTotales());
  lastLevel->text = std::to_string(progress_->GetMaxLevel());
}
