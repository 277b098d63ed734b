// Assembles the one scene of the game: every object, every reference between behaviours, every
// designer value. Objects are awakened in creation order, so the localization manager comes
// first and the game controller last (its start-up talks to everyone).
#pragma once

#include <memory>
#include <string>

#include "app/designer_data.h"
#include "engine/core/scene.h"
#include "engine/data/text_resources.h"

class GameManager;
class MenuManager;
class Dispensador;
class Controlador;
class FileRemoteConfig;
class Trace;
class Analytics;

struct SceneSettings {
  std::string privacyUrl;
  std::string promotedGameUrl;
  Trace* trace = nullptr;
  Analytics* analytics = nullptr;  // optional
};

// What the program and the tests reach into after assembly.
struct GameScene {
  GameManager* gameManager = nullptr;
  MenuManager* menuManager = nullptr;
  Dispensador* dispensador = nullptr;
  Controlador* controlador = nullptr;
  FileRemoteConfig* remoteConfig = nullptr;
};

// Builds into `scene` (whose Application facts must already be filled in) and loads it. `data`
// and `resources` must outlive the scene.
GameScene BuildScene(engine::Scene& scene, DesignerData& data,
                     const engine::TextResources& resources, const SceneSettings& settings);
