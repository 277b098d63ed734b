// Assembles the one scene of the game from its parts (scene_parts.h) and wires the controller.
// Objects are awakened in creation order, so the localization manager comes first (every label is
// handed it) and the game controller last (its start-up talks to everyone).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/designer_data.h"
#include "app/scene_handles.h"
#include "engine/core/scene.h"
#include "engine/data/text_resources.h"
#include "game/run_record.h"

class Trace;
class Analytics;

struct SceneSettings {
  std::string privacyUrl;
  std::string promotedGameUrl;
  Trace* trace = nullptr;
  Analytics* analytics = nullptr;  // optional
  // The game-services server, e.g. http://127.0.0.1:8080; empty, or no HTTP client in the scene:
  // offline, the game talks to nobody.
  std::string servicesUrl;
  int servicesTimeoutMs = 5000;
  std::function<std::string()> clock;  // wall-clock time, ISO-8601 UTC, for analytics events
  std::function<void(const RunRecord&)> recordRun;  // every finished run's record (--record)
};

// Builds into `scene` (whose Application facts must already be filled in) and loads it. `data`
// and `resources` must outlive the scene. A place missing from the layout data throws
// engine::DataError.
GameScene BuildScene(engine::Scene& scene, DesignerData& data,
                     const engine::TextResources& resources, const SceneSettings& settings);
