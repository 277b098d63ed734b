// Shows the screens of each game state and hides the others, and fills the menus' labels.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/panel_animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"
#include "game/game_manager.h"

class LocalizationManager;
class MusicManager;

class MenuManager : public engine::Behaviour {
 public:
  // Handed over by the scene assembly.
  const LocalizationManager* texts = nullptr;
  engine::GameObject* mainMenu = nullptr;
  engine::GameObject* HUD = nullptr;
  engine::GameObject* levelDoneScreen = nullptr;
  engine::GameObject* gameOverScreen = nullptr;
  engine::GameObject* optionScreen = nullptr;
  engine::GameObject* moreGamesScreen = nullptr;
  engine::GameObject* shop = nullptr;
  engine::GameObject* menuRetos = nullptr;
  engine::GameObject* overlay = nullptr;  // the wash, band and frame behind the menus (optional)
  MusicManager* musicManager = nullptr;
  engine::RichTextLabel* puntosTotales = nullptr;
  engine::RichTextLabel* lastLevel = nullptr;
  engine::TextLabel* version = nullptr;
  engine::RichTextLabel* tituloOpciones = nullptr;
  engine::RectTransform* botonMenuPrincipal = nullptr;  // main-menu button of the options screen
  engine::Vec2 menuButtonOptions;                       // where it sits on the options screen
  engine::Vec2 menuButtonPaused;                        // and beside Resume while paused
  engine::GameObject* backButton = nullptr;
  engine::PanelAnimator* creditsPanel = nullptr;

  // Start-up, from the controller: the screens of `state`, the version label and the saved
  // progress whose totals the menus show from then on.
  void Init(GameManager::estado state, float shownVersion, const Progress& progress);
  void ScreenChange(GameManager::estado estadoJuego);
  void ActualizarMainScorePanel();  // the saved total and best stage on the main menu
  // The pause screen and whatever was opened from it give way to the playing screen.
  void CerrarPausa();
  void ShowCredits(bool shown);  // the credits slide over the options screen, and back out

 private:
  void ShowOverlay(bool visible);
  const Progress* progress_ = nullptr;
  static void Show(engine::GameObject* screen) { screen->SetActive(true); }
  static void Hide(engine::GameObject* screen) { screen->SetActive(false); }
};
