#include "game/game_manager.h"

#include "cosmetics/fondos_manager.h"
#include "cosmetics/theme_manager.h"
#include "engine/core/check.h"
#include "engine/core/scene.h"
#include "engine/ui/modal_panel.h"
#include "game/menu_manager.h"
#include "game/run_presenter.h"
#include "game/run_recorder.h"
#include "playfield/controlador.h"
#include "presentation/localization_manager.h"
#include "presentation/music_manager.h"
#include "presentation/sound_manager.h"
#include "rules/run_end_reason.h"
#include "services/leader_board_manager.h"
#include "services/remote_config.h"
#include "services/trace.h"

const char* GameManager::Name(estado e) {
  switch (e) {
    case estado::MENU:
      return "MENU";
    case estado::ARCADE:
      return "ARCADE";
    case estado::GAMEOVER:
      return "GAMEOVER";
    case estado::LEVELDONE:
      return "LEVELDONE";
    case estado::PAUSED:
      return "PAUSED";
    case estado::OPTION:
      return "OPTION";
    case estado::MOREGAMES:
      return "MOREGAMES";
    case estado::THEMES:
      return "THEMES";
    case estado::MENURETOS:
      return "MENURETOS";
  }
  return "UNKNOWN";
}

GameManager::GameManager() = default;

void GameManager::Connect(const Deps& deps) {
  menuManager = &deps.menus;
  presenter = &deps.presenter;
  dispensador = &deps.dispensador;
  controlador = &deps.controlador;
  soundManager = &deps.sounds;
  cakePull = &deps.cakePull;
  cakeCollector = &deps.cakeCollector;
  musicManager = &deps.music;
  leaderBoardManager = &deps.leaderBoard;
  themeManager = &deps.themes;
  fondosManager = deps.backgrounds;
  texts = &deps.texts;
  haptics = &deps.haptics;
  playerSettings = &deps.playerSettings;
  retosDB = &deps.retos;
  remoteConfig = deps.remoteConfig;
  trace = deps.trace;
  analytics = deps.analytics;
  recorder = deps.recorder;
  privacyUrl = deps.privacyUrl;
  promotedGameUrl = deps.promotedGameUrl;
}

void GameManager::Awake() {
  ENGINE_CHECK(menuManager && soundManager,
               "the scene assembly connects the controller before the scene loads");
  application().SetTargetFrameRate(-1);
  application().SetSleepTimeout(-1);
  if (remoteConfig) {
    remoteTuning = remoteConfig->updated.Add([this] { RemoteSettingsUpdated(*remoteConfig); });
  }
  MakeProgress();
  menuManager->Init(estadoJuego, version, progress());
  SetEstado(estado::MENU);
  LoadData();
  SaveData();
  leaderBoardManager->Iniciar();
  IniciarGameManager();
  themeManager->Iniciar();
  if (fondosManager) fondosManager->IniciarFondos();
}

void GameManager::IniciarGameManager() {
  CargarIdioma();
  presenter->NextCakeShown(showNext);
  soundManager->Iniciar(progress().soundsMute);
  musicManager->IniciarMusicManager(progress().musicMute);
  progress().CargarDatos();
  menuManager->ActualizarMainScorePanel();
  progress().ActualizarRetos();
}

void GameManager::CargarIdioma() {
  if (application().deviceLanguage == "Spanish") {
    lengua = "Spanish";
    texts->LoadLocalizedText("localizedText_es");
  } else {
    lengua = "English";
    texts->LoadLocalizedText("localizedText_en");
  }
}

void GameManager::SetEstado(estado e) {
  estadoJuego = e;
  if (trace) trace->Write(scene().time().frameCount, {{"event", "state"}, {"state", Name(e)}});
}

void GameManager::Update() {
  progress().ReportSaveFailures();
  BackButton();
  CountDownRun();
}

void GameManager::OnDestroy() { WaitForSaves(); }

void GameManager::BackButton() {
  if (!scene().input().GetButtonDown(engine::InputButton::Cancel)) return;
  const RunRecorder::BackPress press(recorder, scene().CommandFrame());
  if (engine::CloseTopmostModal(scene())) return;
  switch (estadoJuego) {
    case estado::MENU:
      if (application().canQuit) {
        application().Quit();
      } else {
        application().LeaveToSystem();
      }
      break;
    case estado::ARCADE:
    case estado::PAUSED:
      Pausa();
      break;
    case estado::GAMEOVER:
    case estado::LEVELDONE:
    case estado::OPTION:
    case estado::THEMES:
    case estado::MENURETOS:
      MenuPrincipal();
      break;
    case estado::MOREGAMES:
      CerrarMoreGames();
      break;
  }
}

void GameManager::CountDownRun() {
  if (!controlador->comenzar || pause) return;
  if (!rules.Tick(scene().time().deltaTime)) return;
  controlador->comenzar = false;
  StartRoutine(GameOver());
}
