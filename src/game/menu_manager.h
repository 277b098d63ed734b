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
  // What the menus show and hide, handed over by the scene assembly once the screens exist.
  struct Deps {
    const LocalizationManager& texts;
    engine::GameObject& mainMenu;
    engine::GameObject& HUD;
    engine::GameObject& levelDoneScreen;
    engine::GameObject& gameOverScreen;
    engine::GameObject& optionScreen;
    engine::GameObject& moreGamesScreen;
    engine::GameObject& shop;
    engine::GameObject& menuRetos;
    engine::GameObject* overlay;  // the wash, band and frame behind the menus, where there is one
    MusicManager& musicManager;
    engine::RichTextLabel& puntosTotales;
    engine::RichTextLabel& lastLevel;
    engine::TextLabel& version;
    engine::RichTextLabel& tituloOpciones;
    engine::RectTransform& botonMenuPrincipal;  // main-menu button of the options screen
    engine::Vec2 menuButtonOptions;             // where it sits on the options screen
    engine::Vec2 menuButtonPaused;              // and beside Resume while paused
    engine::GameObject& backButton;
    engine::PanelAnimator& creditsPanel;
  };

  explicit MenuManager(const Deps& deps) : deps_(deps) {}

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
  Deps deps_;
  const Progress* progress_ = nullptr;
  static void Show(engine::GameObject& screen) { screen.SetActive(true); }
  static void Hide(engine::GameObject& screen) { screen.SetActive(false); }
};
