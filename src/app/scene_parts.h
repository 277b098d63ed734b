// The units the scene is assembled from, one per world part or screen, and what they share. Each
// leaves its typed handles in `Assembly::out`; the wiring step (scene_builder.cpp) calls them in
// creation order and hands the controller, built last, what they left there.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/designer_data.h"
#include "app/scene_builder.h"
#include "app/ui_factory.h"

class LocalizationManager;
class ThemeManager;

// The controller is created last (its start-up comes after everyone's), after the buttons that
// call it: their commands hold this link, which the assembly ties to the controller once it is
// built, before the scene loads.
class ControllerLink {
 public:
  void Tie(GameManager& controller) { controller_ = &controller; }
  GameManager& operator*() const { return *controller_; }
  GameManager* operator->() const { return controller_; }

 private:
  GameManager* controller_ = nullptr;
};

struct Assembly {
  // `texts` and `themes` are made first: every label and themed widget is handed them.
  Assembly(engine::Scene& s, DesignerData& d, const engine::TextResources& r,
           const SceneSettings& st, LocalizationManager& t, ThemeManager& th)
      : scene(s),
        data(d),
        resources(r),
        settings(st),
        texts(t),
        themes(th),
        style(d.layout, t, th) {}

  engine::Scene& scene;
  DesignerData& data;
  const engine::TextResources& resources;
  const SceneSettings& settings;
  LocalizationManager& texts;
  ThemeManager& themes;
  ui_factory::Style style;
  std::shared_ptr<ControllerLink> controller = std::make_shared<ControllerLink>();
  GameScene out;
  MenuManager* menu = nullptr;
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
void BuildManagers(Assembly& a);

// What a button does to the controller: one of its commands, or a call on it.
std::function<void()> Command(const Assembly& a, std::function<void(GameManager&)> command);
