#include "app/scene_builder.h"

#include "app/run_recording.h"

#include "app/scene_kit.h"
#include "challenges/retos_list.h"
#include "cosmetics/fondo.h"
#include "cosmetics/fondos_manager.h"
#include "cosmetics/shop.h"
#include "cosmetics/theme_manager.h"
#include "engine/ui/canvas.h"
#include "game/app_lifecycle.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/run_presenter.h"
#include "persistence/value_encryptor.h"
#include "presentation/localization_manager.h"
#include "presentation/safe_area.h"

using engine::GameObject;
using ui_factory::FullScreen;

namespace {

void Canvas(Assembly& a) {
  a.canvas = &a.scene.CreateObject("Canvas");
  a.out.ui.canvas = &a.canvas->AddComponent<engine::Canvas>();
  a.canvas->AddComponent<engine::RectTransform>();
  a.menu = a.out.menuManager = &a.scene.CreateObject("Menu Manager").AddComponent<MenuManager>();

  BuildOverlay(a);
  a.safe = &FullScreen(a.scene, *a.canvas, "Safe Area");
  a.safe->AddComponent<SafeArea>();
  BuildRunMessages(a);  // under the screens: the bonus label stays up until the next run
  BuildMainMenu(a);
  BuildLeaderboard(a);
  BuildHud(a);
  BuildLevelDone(a);
  BuildGameOver(a);
  BuildOptions(a);
  BuildMoreGames(a);
  BuildShop(a);
  BuildChallenges(a);
  BuildTutorial(a);
}

RunPresenter& Presenter(Assembly& a, GameObject& object, const GameManager& gm) {
  const GameUi& ui = a.out.ui;
  MenuManager& menu = *a.menu;
  const Place& toMenu = a.At("levelDone", "mainMenu");
  return object.AddComponent<RunPresenter>(RunPresenter::Deps{
      .texts = a.texts,
      .clock = *ui.hud.timeCounter,
      .goal = *a.out.goalCounter,
      .score = *ui.hud.scoreCounter,
      .points = *ui.hud.points,
      .hitAt = gm.lastHitAt,
      .runNumber = *menu.nivel,
      .countDown = *menu.contador,
      .lossReason = *menu.gameOverReason,
      .lossTotal = *menu.GameOverPTotales,
      .lossReachedCaption = *menu.gameOverStageCaption,
      .lossReached = *menu.GameOverMaxStage,
      .doneTitle = *menu.nivelCompletado,
      .doneScore = *menu.puntosConseguidos,
      .result = *menu.resultPanel,
      .doneToMenu = ui.levelDone.mainMenu.rect(),
      .doneToMenuLevelMode = toMenu.at,
      .doneToMenuChallengeMode = toMenu.Mark("challengeAt"),
      .nextLevel = *menu.nextLevelButton,
  });
}

// The looks are handed the managers they show and the save that keeps the player's choice.
void Looks(GameScene& r, SavedLooks& looks) {
  r.themeManager->looks = r.fondosManager->looks = &looks;
  r.ui.shop.themes->themes = r.themeManager;
  r.ui.shop.backgrounds->fondos = r.fondosManager;
  r.ui.shop.backgrounds->looks = &looks;
  r.ui.mainMenu.picture->fondos = r.fondosManager;
}

void Controller(Assembly& a) {
  GameObject& object = a.scene.CreateObject("Game Manager");
  object.AddComponent<persistence::ValueEncryptor>();
  GameManager* gm = a.out.gameManager = &object.AddComponent<GameManager>();
  a.controller->Tie(*gm);
  const GameScene& r = a.out;
  const GameUi& ui = a.out.ui;
  gm->presenter = &Presenter(a, object, *gm);
  gm->themeManager = r.themeManager;
  gm->fondosManager = r.fondosManager;
  Looks(a.out, *gm);
  ui.challenges.list->runs = gm;
  gm->texts = &a.texts;
  gm->haptics = r.haptics;
  gm->playerSettings = r.playerSettings;
  r.dispensador->run = gm;
  gm->menuManager = a.menu;
  a.menu->gameManager = gm;
  a.menu->texts = &a.texts;
  gm->dispensador = r.dispensador;
  gm->controlador = r.controlador;
  gm->soundManager = r.soundManager;
  gm->musicManager = r.musicManager;
  gm->leaderBoardManager = r.leaderBoardManager;
  gm->tutorialWindow = ui.tutorial.window;
  gm->cakePull = r.cakePull;
  gm->cakeCollector = r.cakeCollector;
  gm->showNextPanel = ui.hud.nextCakePanel;
  gm->cakeInterior = ui.hud.nextCakeCentre;
  gm->cakeExterior = ui.hud.nextCakeExterior;
  gm->stagePanel = ui.hud.stagePanel;
  gm->retoPanel = ui.hud.challengePanel;
  gm->retosDB = &a.data.retos;
  gm->remoteConfig = r.remoteConfig;
  gm->trace = a.settings.trace;
  gm->analytics = r.analytics;
  auto& recording = object.AddComponent<RunRecording>();
  recording.file = a.settings.recordRun;
  recording.queue = r.runs;
  gm->recorder = &recording.recorder;
  gm->privacyUrl = a.settings.privacyUrl;
  gm->promotedGameUrl = a.settings.promotedGameUrl;
  gm->version = a.data.version;
  gm->curvaTiempo = a.data.curvaTiempo;
  gm->probabilidadDeContinuar = a.data.probabilidadDeContinuar;
  gm->experience = a.data.experience;
  gm->remoteDefaults = a.data.remote;
  gm->remoteSpeed = a.data.remote.remoteSpeed;
  gm->remoteColliderSize = a.data.remote.remoteColliderSize;
  gm->remoteFakeProbMax = a.data.remote.remoteFakeProbMax;
  gm->remoteSpecialProbMax = a.data.remote.remoteSpecialProbMax;
  gm->remoteRanges = a.data.remoteRanges;
  a.scene.CreateObject("App Lifecycle").AddComponent<AppLifecycle>(*gm);
}

}  // namespace

GameScene BuildScene(engine::Scene& scene, DesignerData& data,
                     const engine::TextResources& resources, const SceneSettings& settings) {
  auto& texts = scene.CreateObject("Localization").AddComponent<LocalizationManager>(resources);
  auto& themes = scene.CreateObject("Theme Manager").AddComponent<ThemeManager>();
  Assembly a{scene, data, resources, settings, texts, themes};
  BuildSettings(a);
  BuildPlayfield(a);
  Canvas(a);
  BuildManagers(a);
  Controller(a);
  scene.Load();
  return a.out;
}
