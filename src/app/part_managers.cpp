// The behaviours without a place on screen: sound, music, themes, backgrounds and the services.
#include "app/scene_kit.h"
#include "cosmetics/fondos_manager.h"
#include "cosmetics/theme_manager.h"
#include "engine/audio/audio_source.h"
#include "game/app_lifecycle.h"
#include "game/menu_manager.h"
#include "playfield/controlador.h"
#include "playfield/dispensador.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "presentation/time_counter_ui.h"
#include "services/file_remote_config.h"
#include "services/leader_board_manager.h"

using engine::GameObject;

namespace {

void Audio(Assembly& a) {
  GameObject& audio = a.scene.CreateObject("Sound Manager");
  auto& sound = audio.AddComponent<SoundManager>();
  sound.soundClips = a.data.soundClips;
  for (int i = 0; i < a.data.voices; ++i)
    sound.audioSources.push_back(&audio.AddComponent<engine::AudioSource>());
  GameObject& musicObject = a.scene.CreateObject("Music Manager");
  auto& music = musicObject.AddComponent<MusicManager>();
  music.canciones = a.data.canciones;
  music.audioSource = &musicObject.AddComponent<engine::AudioSource>();
  music.audioSource->loop = true;
  music.audioSource->volume = 0.85f;
  a.menu->musicManager = &music;
  a.out.dispensador->soundManager = &sound;
  a.out.soundManager = &sound;
  a.out.musicManager = &music;
}

}  // namespace

void BuildManagers(Assembly& a) {
  Audio(a);
  auto& themeManager = a.scene.CreateObject("Theme Manager").AddComponent<ThemeManager>();
  themeManager.temasDB = &a.data.themes;
  themeManager.coloresDB = &a.data.colors;
  themeManager.soundManager = a.out.soundManager;
  themeManager.analytics = a.settings.analytics;
  a.out.ui.hud.timeCounter->themeColour = &themeManager.temaActual.fondoBoton;  // after its blink
  auto& fondos = a.scene.CreateObject("Backgrounds").AddComponent<FondosManager>();
  fondos.listaFondos = a.data.fondos;
  fondos.soundManager = a.out.soundManager;
  fondos.analytics = a.settings.analytics;
  a.out.leaderBoardManager =
      &a.scene.CreateObject("Leaderboard").AddComponent<LeaderBoardManager>();
  a.out.leaderBoardManager->LeaderBoardButton = a.out.ui.mainMenu.leaderboard.button;
  GameObject& remote = a.scene.CreateObject("Remote Config");
  a.out.remoteConfig = &remote.AddComponent<FileRemoteConfig>();
  a.out.remoteConfig->path = a.scene.application().persistentDataPath + "/remote-config.json";
  a.out.controlador = &a.scene.CreateObject("Tap Controller").AddComponent<Controlador>();
  a.scene.CreateObject("App Lifecycle").AddComponent<AppLifecycle>();
}
