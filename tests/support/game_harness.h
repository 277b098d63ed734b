// The whole game scene, headless, for scenario tests: fixed 1/60 s frames, a seed, a trace.
#pragma once

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/designer_data.h"
#include "app/scene_builder.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/core/scene.h"
#include "engine/data/text_resources.h"
#include "engine/platform/http_client.h"
#include "game/game_manager.h"
#include "services/trace.h"
#include "services/trace_analytics.h"

class GameHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Setup {
    std::uint64_t seed = 1;
    std::string language = "English";
    // Written as remote-config.json into the data directory before the scene is built.
    std::string remoteConfig;
    // A data directory to use (and keep) instead of a fresh one: two harnesses in a row are two
    // starts of the game.
    std::filesystem::path dataDir;
  };
  // The game-services server; without one the game is offline and has no HTTP client.
  struct Services {
    std::string url;
    int timeoutMs = 5000;
  };

  // Changes to the designer data before the scene is built from it.
  using Retune = std::function<void(DesignerData&)>;

  GameHarness() : GameHarness(Setup{}) {}
  explicit GameHarness(const Retune& retune) : GameHarness(Setup{}, {"", 5000}, retune) {}
  explicit GameHarness(const Setup& setup, const Services& services = {"", 5000},
                       const Retune& retune = {});

  // Every cake is special when `threshold` reaches the special draw's bound, none below 0.
  static Retune SpecialCakeThreshold(float threshold) {
    return [threshold](DesignerData& d) {
      d.probabilidadDeContinuar = engine::Curve({{0, threshold}});
    };
  }
  ~GameHarness();

  GameManager& gm() { return *game.gameManager; }
  const GameUi& ui() const { return game.ui; }
  ThemeManager& themes() { return *game.themeManager; }
  const LocalizationManager& texts() { return *game.texts; }

  void Tick(int frames = 1, float dt = kFrame);
  // Runs frames until `seconds` of game time have passed.
  void Advance(float seconds);
  void PressCancel();
  // A real press at the centre of the button, then one frame.
  void Click(const ButtonHandle& button);
  // A press and a release on a widget, a frame each: what a button in a scrolling list needs.
  void Tap(engine::GameObject& widget);
  void Tap(const ButtonHandle& button) { Tap(button.object()); }
  // The entries of a scrolling list that are not on their way out.
  static std::vector<engine::GameObject*> Entries(const engine::RectTransform* listRoot);
  static bool Visible(const engine::GameObject* object) { return object->activeInHierarchy(); }
  static bool Visible(const engine::Component* part) { return Visible(&part->gameObject()); }
  static bool Visible(const ButtonHandle& button) { return Visible(&button.object()); }

  // Starts a level run from the menu and skips the tutorial and the count-down.
  void StartPlaying();

  std::vector<nlohmann::json> TraceLines() const;
  // How many times sound effect `clip` (an index of the sound table) was started.
  std::size_t SoundPlays(int clip) const {
    return audio.PlayCount(data.soundClips[static_cast<std::size_t>(clip)].path);
  }

  std::filesystem::path dataDir;
  bool ownsDataDir;
  DesignerData data;
  engine::TextResources resources;
  std::ostringstream traceText;
  Trace trace{traceText};
  TraceAnalytics analytics{&trace, [this] { return scene.time().frameCount; }};
  engine::RecordingAudioDevice audio;
  std::unique_ptr<engine::HttpClient> http;  // outlives the scene that polls it
  engine::Scene scene;
  GameScene game;
};
