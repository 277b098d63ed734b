// The behaviours without a place on screen: sound, music, themes, backgrounds and the services.
#include "app/scene_kit.h"
#include "cosmetics/fondos_manager.h"
#include "cosmetics/theme_manager.h"
#include "engine/audio/audio_source.h"
#include "game/app_lifecycle.h"
#include "game/menu_manager.h"
#include "persistence/value_encryptor.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "presentation/time_counter_ui.h"
#include "services/file_remote_config.h"
#include "services/game_services.h"
#include "services/leader_board_manager.h"
#include "services/leaderboard_screen.h"
#include "services/queued_analytics.h"
#include "services/queued_runs.h"
#include "services/server_remote_config.h"

using engine::GameObject;

namespace {

void Audio(Assembly& a, std::unique_ptr<SoundManager> made) {
  GameObject& audio = a.scene.CreateObject("Sound Manager");
  auto& sound = audio.AddComponent(std::move(made));
  sound.soundClips = a.data.soundClips;
  for (int i = 0; i < a.data.voices; ++i)
    sound.audioSources.push_back(&audio.AddComponent<engine::AudioSource>());
  GameObject& musicObject = a.scene.CreateObject("Music Manager");
  auto& music = musicObject.AddComponent<MusicManager>();
  music.canciones = a.data.canciones;
  music.audioSource = &musicObject.AddComponent<engine::AudioSource>();
  music.audioSource->loop = true;
  music.audioSource->volume = 0.85f;
  a.out.soundManager = &sound;
  a.out.musicManager = &music;
}

// The token is sealed under the build's value key: not a secret from the binary's owner, but the
// file alone, copied off the device, does not hand out the player's sign-in.
void Services(Assembly& a) {
  const std::string dataDir = a.scene.application().persistentDataPath;
  GameObject& object = a.scene.CreateObject("Game Services");
  auto& services = *(a.out.services = &object.AddComponent<GameServices>());
  services.baseUrl = a.settings.servicesUrl;
  services.timeoutMs = a.settings.servicesTimeoutMs;
  services.credentialsPath = dataDir + "/services-login.json";
  const persistence::ValueKey& key = object.AddComponent<persistence::ValueEncryptor>().key();
  services.seal = [&key](std::string_view token) { return persistence::EncryptText(key, token); };
  services.unseal = [&key](std::string_view sealed) -> std::optional<std::string> {
    auto token = persistence::DecryptText(key, sealed);
    return token ? std::optional(*token) : std::nullopt;
  };
  a.out.analytics = a.settings.analytics;
  if (services.online()) {
    auto& queue = object.AddComponent<QueuedAnalytics>();
    queue.services = &services;
    queue.also = a.settings.analytics;
    queue.queuePath = dataDir + "/analytics-queue.json";
    queue.clock = a.settings.clock;
    a.out.analytics = &queue;
    auto& runs = *(a.out.runs = &object.AddComponent<QueuedRuns>());
    runs.services = &services;
    runs.queuePath = dataDir + "/runs-queue.json";
  }
}

void RemoteTuning(Assembly& a) {
  GameObject& remote = a.scene.CreateObject("Remote Config");
  const std::string dataDir = a.scene.application().persistentDataPath;
  // Exactly one of the two sources is created, and both are published through the same pointer, so
  // its readers need not know which one they have. The file names differ, so the server's cache
  // never overwrites the local file.
  if (a.out.services->online()) {
    auto& config = remote.AddComponent<ServerRemoteConfig>();
    config.services = a.out.services;
    config.cachePath = dataDir + "/remote-config-cache.json";
    a.out.remoteConfig = &config;
    return;
  }
  auto& config = remote.AddComponent<FileRemoteConfig>();
  config.path = dataDir + "/remote-config.json";
  a.out.remoteConfig = &config;
}

}  // namespace

void BuildManagers(Assembly& a, std::unique_ptr<SoundManager> sounds,
                   std::unique_ptr<ThemeManager> themes,
                   std::unique_ptr<FondosManager> backgrounds) {
  Audio(a, std::move(sounds));
  Services(a);
  ThemeManager& themeManager = *(
      a.out.themeManager = &a.scene.CreateObject("Theme Manager").AddComponent(std::move(themes)));
  themeManager.analytics = a.out.analytics;
  a.out.ui.hud.timeCounter->themeColour = &themeManager.temaActual.fondoBoton;  // after its blink
  a.out.fondosManager = &a.scene.CreateObject("Backgrounds").AddComponent(std::move(backgrounds));
  a.out.fondosManager->analytics = a.out.analytics;
  a.out.leaderBoardManager =
      &a.scene.CreateObject("Leaderboard").AddComponent<LeaderBoardManager>();
  a.out.leaderBoardManager->services = a.out.services;
  a.out.leaderBoardManager->runs = a.out.runs;
  LeaderboardScreen* screen = a.out.ui.leaderboard.screen;
  screen->services = a.out.services;
  screen->board = a.out.leaderBoardManager->androidLeaderBoard;
  if (QueuedRuns* runs = a.out.runs) screen->runsToCount = [runs] { return runs->queued(); };
  a.out.leaderBoardManager->showLeaderBoard = [screen] { screen->Show(); };
  a.out.leaderBoardManager->signInEnded = [screen] { screen->Refresh(); };
  RemoteTuning(a);
  a.out.controlador = &a.scene.CreateObject("Tap Controller").AddComponent<Controlador>(a.run);
  a.scene.CreateObject("App Lifecycle").AddComponent<AppLifecycle>(a.controller);
}
