#include "game/menu_manager.h"

#include <cstdio>

#include "engine/core/scene.h"
#include "presentation/localization_manager.h"
#include "presentation/music_manager.h"

void MenuManager::Init(GameManager::estado state, float shownVersion, const Progress& progress) {
  progress_ = &progress;
  ScreenChange(state);
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(shownVersion));
  deps_.version.text = text;
}

void MenuManager::ShowOverlay(bool visible) {
  if (deps_.overlay) deps_.overlay->SetActive(visible);
}

void MenuManager::ScreenChange(GameManager::estado estadoJuego) {
  using estado = GameManager::estado;
  const Deps& d = deps_;
  MusicManager& music = d.musicManager;
  switch (estadoJuego) {
    case estado::MENU:
      ShowOverlay(true);
      if (d.backButton.activeSelf()) Hide(d.backButton);
      Show(d.mainMenu);
      if (!(music.audioSource->clip == music.canciones[MusicManager::kMenuSong])) {
        music.PlaySong(MusicManager::kMenuSong);
      }
      for (engine::GameObject* s : {&d.HUD, &d.gameOverScreen, &d.levelDoneScreen, &d.optionScreen,
                                    &d.shop, &d.menuRetos}) {
        Hide(*s);
      }
      break;
    case estado::ARCADE:
      ShowOverlay(false);
      Hide(d.mainMenu);
      Show(d.HUD);
      music.ResumeOrPlay(scene().random().RangeInclusive(1, 3));
      for (engine::GameObject* s :
           {&d.gameOverScreen, &d.levelDoneScreen, &d.optionScreen, &d.menuRetos})
        Hide(*s);
      break;
    case estado::GAMEOVER:
      ShowOverlay(true);
      Hide(d.mainMenu);
      Hide(d.HUD);
      Show(d.gameOverScreen);
      Hide(d.levelDoneScreen);
      ActualizarMainScorePanel();
      break;
    case estado::LEVELDONE:
      ShowOverlay(true);
      Hide(d.mainMenu);
      Hide(d.HUD);
      Hide(d.gameOverScreen);
      Show(d.levelDoneScreen);
      ActualizarMainScorePanel();
      break;
    case estado::PAUSED:
      ShowOverlay(true);
      d.botonMenuPrincipal.anchoredPosition = d.menuButtonPaused;
      Show(d.backButton);
      Hide(d.HUD);
      d.tituloOpciones.text = d.texts.GetLocalizedValue("pause");
      Show(d.optionScreen);
      Hide(d.moreGamesScreen);
      break;
    case estado::OPTION:
      d.botonMenuPrincipal.anchoredPosition = d.menuButtonOptions;
      Hide(d.backButton);  // resume belongs to the pause screen only
      Hide(d.mainMenu);
      d.tituloOpciones.text = d.texts.GetLocalizedValue("options");
      Show(d.optionScreen);
      Hide(d.moreGamesScreen);
      break;
    case estado::MOREGAMES:
      Hide(d.optionScreen);
      Show(d.moreGamesScreen);
      break;
    case estado::THEMES:
      Hide(d.mainMenu);
      Show(d.shop);
      break;
    case estado::MENURETOS:
      Hide(d.mainMenu);
      Show(d.menuRetos);
      break;
  }
}

void MenuManager::CerrarPausa() {
  deps_.creditsPanel.MoveOut();
  for (engine::GameObject* s : {&deps_.optionScreen, &deps_.moreGamesScreen, &deps_.backButton})
    Hide(*s);
  ShowOverlay(false);
  Show(deps_.HUD);
}

void MenuManager::ShowCredits(bool shown) {
  if (shown) {
    deps_.creditsPanel.MoveIn();
  } else {
    deps_.creditsPanel.MoveOut();
  }
}

void MenuManager::ActualizarMainScorePanel() {
  deps_.puntosTotales.text = std::to_string(progress_->GetPuntosTotales());
  deps_.lastLevel.text = std::to_string(progress_->GetMaxLevel());
}
