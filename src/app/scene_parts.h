// The units the scene is assembled from, one per world part or screen, and what they share. Each
// leaves its typed handles in `Assembly::out`; the wiring step (scene_builder.cpp) calls them in
// creation order and hands the controller, built last, what they left there. The controller and the
// sound, theme and background managers are made before everything, unplaced, so that the parts are
// handed them at creation; each joins its object where the scene has always had it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/designer_data.h"
#include "app/dispenser_presenter.h"
#include "app/scene_builder.h"
#include "app/ui_factory.h"

class FondosManager;
class LocalizationManager;
class PlayfieldRun;
class SoundManager;
class ThemeManager;

struct Assembly {
  Assembly(engine::Scene& s, DesignerData& d, const engine::TextResources& r,
           const SceneSettings& st, GameManager& gm, SoundManager& sm, LocalizationManager& t,
           ThemeManager& th, FondosManager& bg);

  engine::Scene& scene;
  DesignerData& data;
  const engine::TextResources& resources;
  const SceneSettings& settings;
  GameManager& controller;     // made first, placed last: the buttons call it
  PlayfieldRun& run;           // the controller, as the play field sees it
  SoundManager& sounds;        // made first, placed with the managers
  LocalizationManager& texts;  // the scene's first object: every label is handed it
  ThemeManager& themes;        // made first, placed with the managers: themed widgets follow it
  FondosManager& backgrounds;  // made first, placed with the managers: the pictures follow it
  ui_factory::Style style;
  // Made first, placed with the run's messages: the dispenser is handed it at creation.
  std::unique_ptr<DispenserPresenter> dispenserView = std::make_unique<DispenserPresenter>();
  GameScene out;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* safe = nullptr;  // everything but the overlay keeps inside the safe area

  const Place& At(std::string_view group, std::string_view widget) const {
    return data.layout.Of(group, widget);
  }
};

// The device settings and what follows them without a place on screen; first, since the cakes
// and the options' switches read them.
void BuildSettings(Assembly& a);

// World parts.
void BuildPlayfield(Assembly& a);
void BuildDispenser(Assembly& a);

// Screens and popups, under the canvas.
void BuildOverlay(Assembly& a);
void BuildRunMessages(Assembly& a);
void BuildMainMenu(Assembly& a);
void BuildLeaderboard(Assembly& a);  // over the main menu
void BuildHud(Assembly& a);
void BuildLevelDone(Assembly& a);
void BuildGameOver(Assembly& a);
void BuildOptions(Assembly& a);
void BuildCredits(Assembly& a, engine::GameObject& screen);
void BuildMoreGames(Assembly& a);
void BuildShop(Assembly& a);
void BuildChallenges(Assembly& a);
void BuildTutorial(Assembly& a);

// The behaviours without a place of their own: sound, music, themes, services.
void BuildManagers(Assembly& a, std::unique_ptr<SoundManager> sounds,
                   std::unique_ptr<ThemeManager> themes,
                   std::unique_ptr<FondosManager> backgrounds);

// What a button does to the controller: one of its commands, or a call on it.
std::function<void()> Command(Assembly& a, std::function<void(GameManager&)> command);
