#include "app/scene_builder.h"

#include "app/run_recording.h"

#include "app/scene_kit.h"
#include "challenges/retos_list.h"
#include "cosmetics/fondo.h"
#include "cosmetics/fondos_manager.h"
#include "cosmetics/shop.h"
#include "cosmetics/theme_manager.h"
#include "engine/ui/canvas.h"
#include "game/game_manager.h"
#include "game/menu_manager.h"
#include "game/run_presenter.h"
#include "persistence/value_encryptor.h"
#include "playfield/dispensador.h"
#include "presentation/localization_manager.h"
#include "presentation/safe_area.h"
#include "presentation/sound_manager.h"

using engine::GameObject;
using ui_factory::FullScreen;

Assembly::Assembly(engine::Scene& s, DesignerData& d, const engine::TextResources& r,
                   const SceneSettings& st, GameManager& gm, SoundManager& sm,
                   LocalizationManager& t, ThemeManager& th, FondosManager& bg)
    : scene(s),
      data(d),
      resources(r),
      settings(st),
      controller(gm),
      run(gm),
      sounds(sm),
      texts(t),
      themes(th),
      backgrounds(bg),
      style(d.layout, t, th) {}

namespace {

// Returns the menus' object, made here so that it keeps its place among the scene's objects; the
// menus join it once the screens and the music they switch exist.
GameObject& Canvas(Assembly& a) {
  a.canvas = &a.scene.CreateObject("Canvas");
  a.out.ui.canvas = &a.canvas->AddComponent<engine::Canvas>();
  a.canvas->AddComponent<engine::RectTransform>();
  GameObject& menus = a.scene.CreateObject("Menu Manager");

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
  return menus;
}

void Menus(Assembly& a, GameObject& object) {
  const GameUi& ui = a.out.ui;
  const Place& toMenu = a.At("options", "mainMenu");
  a.out.menuManager = &object.AddComponent<MenuManager>(MenuManager::Deps{
      .texts = a.texts,
      .mainMenu = *ui.mainMenu.screen,
      .HUD = *ui.hud.screen,
      .levelDoneScreen = *ui.levelDone.screen,
      .gameOverScreen = *ui.gameOver.screen,
      .optionScreen = *ui.options.screen,
      .moreGamesScreen = *ui.moreGames.screen,
      .shop = *ui.shop.screen,
      .menuRetos = *ui.challenges.screen,
      .overlay = ui.overlay.screen,
      .musicManager = *a.out.musicManager,
      .puntosTotales = *ui.mainMenu.totalScore,
      .lastLevel = *ui.mainMenu.bestStage,
      .version = *ui.mainMenu.version,
      .tituloOpciones = *ui.options.title,
      .botonMenuPrincipal = ui.options.mainMenu.rect(),
      .menuButtonOptions = toMenu.at,
      .menuButtonPaused = toMenu.Mark("pausedAt"),
      .backButton = ui.options.resume.object(),
      .creditsPanel = *ui.options.creditsPanel,
  });
}

RunPresenter& Presenter(Assembly& a, GameObject& object, const GameManager& gm) {
  const GameUi& ui = a.out.ui;
  const DispenserPresenter& dispenser = *a.out.dispenserView;
  const Place& toMenu = a.At("levelDone", "mainMenu");
  return object.AddComponent<RunPresenter>(RunPresenter::Deps{
      .texts = a.texts,
      .clock = *ui.hud.timeCounter,
      .goal = *a.out.goalCounter,
      .score = *ui.hud.scoreCounter,
      .points = *ui.hud.points,
      .hitAt = gm.lastHitAt,
      .runNumber = *ui.hud.runNumber,
      .stagePanel = *ui.hud.stagePanel,
      .challengePanel = *ui.hud.challengePanel,
      .nextCakePanel = *ui.hud.nextCakePanel,
      .nextCakeCentre = *ui.hud.nextCakeCentre,
      .nextCakeExterior = *ui.hud.nextCakeExterior,
      .tutorial = *ui.tutorial.window,
      .countDown = *ui.hud.countDown,
      .gameOverMessage = *dispenser.gameOverMessage,
      .levelDoneMessage = *dispenser.levelDoneMessage,
      .lossReason = *ui.gameOver.reason,
      .lossTotal = *ui.gameOver.total,
      .lossReachedCaption = *ui.gameOver.stageCaption,
      .lossReached = *ui.gameOver.stage,
      .doneTitle = *ui.levelDone.title,
      .doneScore = *ui.levelDone.score,
      .result = *ui.levelDone.result,
      .doneToMenu = ui.levelDone.mainMenu.rect(),
      .doneToMenuLevelMode = toMenu.at,
      .doneToMenuChallengeMode = toMenu.Mark("challengeAt"),
      .nextLevel = ui.levelDone.nextLevel.object(),
  });
}

void Controller(Assembly& a, std::unique_ptr<GameManager> made) {
  GameObject& object = a.scene.CreateObject("Game Manager");
  object.AddComponent<persistence::ValueEncryptor>();
  GameManager* gm = a.out.gameManager = &object.AddComponent(std::move(made));
  const GameScene& r = a.out;
  const GameUi& ui = a.out.ui;
  RunPresenter& presenter = *(a.out.presenter = &Presenter(a, object, *gm));
  auto& recording = object.AddComponent<RunRecording>();
  recording.file = a.settings.recordRun;
  recording.queue = r.runs;
  gm->Connect(GameManager::Deps{
      .menus = *r.menuManager,
      .presenter = presenter,
      .dispensador = *r.dispensador,
      .controlador = *r.controlador,
      .sounds = a.sounds,
      .cakePull = *r.cakePull,
      .cakeCollector = *r.cakeCollector,
      .music = *r.musicManager,
      .leaderBoard = *r.leaderBoardManager,
      .themes = *r.themeManager,
      .backgrounds = r.fondosManager,
      .texts = a.texts,
      .haptics = *r.haptics,
      .playerSettings = *r.playerSettings,
      .retos = a.data.retos,
      .remoteConfig = r.remoteConfig,
      .trace = a.settings.trace,
      .analytics = r.analytics,
      .recorder = &recording.recorder,
      .privacyUrl = a.settings.privacyUrl,
      .promotedGameUrl = a.settings.promotedGameUrl,
      .tuning = {.version = a.data.version,
                 .curvaTiempo = a.data.curvaTiempo,
                 .probabilidadDeContinuar = a.data.probabilidadDeContinuar,
                 .experience = a.data.experience,
                 .remoteDefaults = a.data.remote,
                 .remoteRanges = a.data.remoteRanges},
  });
  ui.challenges.list->runs = gm;
}

}  // namespace

GameScene BuildScene(engine::Scene& scene, DesignerData& data,
                     const engine::TextResources& resources, const SceneSettings& settings) {
  auto controller = std::make_unique<GameManager>();
  auto sounds = std::make_unique<SoundManager>();
  auto themes = std::make_unique<ThemeManager>(
      ThemeManager::Deps{.temas = data.themes, .looks = *controller, .sounds = *sounds});
  auto backgrounds = std::make_unique<FondosManager>(
      FondosManager::Deps{.fondos = data.fondos, .looks = *controller, .sounds = *sounds});
  auto& texts = scene.CreateObject("Localization").AddComponent<LocalizationManager>(resources);
  Assembly a{scene, data, resources, settings, *controller, *sounds, texts, *themes, *backgrounds};
  a.out.texts = &texts;
  BuildSettings(a);
  BuildPlayfield(a);
  GameObject& menus = Canvas(a);
  BuildManagers(a, std::move(sounds), std::move(themes), std::move(backgrounds));
  Menus(a, menus);
  Controller(a, std::move(controller));
  scene.Load();
  return a.out;
}
