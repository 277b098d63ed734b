#include "support/game_harness.h"
#include "engine/frame/frame_loop.h"

#include <fstream>
#include <random>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "playfield/controlador.h"

namespace {
std::filesystem::path FreshDataDir() {
  // Seeded once per process from the system's randomness, so test programs running side by side
  // get different folders.
  static std::mt19937_64 names(std::random_device{}());
  auto dir =
      std::filesystem::temp_directory_path() / ("frostingline-test-" + std::to_string(names()));
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

GameHarness::GameHarness(const Setup& setup, const Services& services, const Retune& retune)
    : dataDir(setup.dataDir.empty() ? FreshDataDir() : setup.dataDir),
      ownsDataDir(setup.dataDir.empty()),
      data(DesignerData::Load(FROSTING_ASSETS_DIR)),
      resources(FROSTING_ASSETS_DIR),
      http(services.url.empty() ? nullptr : engine::CreateHttpClient()),
      scene(setup.seed) {
  if (retune) retune(data);
  std::filesystem::create_directories(dataDir);
  if (!setup.remoteConfig.empty())
    std::ofstream(dataDir / "remote-config.json") << setup.remoteConfig;
  engine::Application& app = scene.application();
  app.persistentDataPath = dataDir.string();
  app.deviceLanguage = setup.language;
  scene.SetAudioDevice(&audio);
  scene.SetHttpClient(http.get());
  SceneSettings settings{"https://privacy.test/",
                         "https://store.test/",
                         &trace,
                         &analytics,
                         services.url,
                         services.timeoutMs,
                         [] { return std::string("2026-12-24T13:00:00Z"); },
                         {}};
  game = BuildScene(scene, data, resources, settings);
}

GameHarness::~GameHarness() {
  game.gameManager->WaitForSaves();  // the folder goes before the scene does
  // With an error code the removal reports failure instead of throwing out of the destructor.
  std::error_code ignored;
  if (ownsDataDir) std::filesystem::remove_all(dataDir, ignored);
}

void GameHarness::Tick(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine::Tick(scene, dt);
}

void GameHarness::Advance(float seconds) {
  double until = scene.time().time + seconds - 1e-6;
  while (scene.time().time < until) engine::Tick(scene, kFrame);
}

void GameHarness::PressCancel() {
  scene.input().QueueCancel();
  Tick();
}

void GameHarness::Click(const ButtonHandle& button) {
  engine::Rect screen = engine::Canvas::ScreenRect(button.rect(), scene.application().screenSize);
  // Only a press is queued; a widget that acts on release needs Tap.
  scene.input().QueuePointerDown(screen.Center());
  Tick();
}

void GameHarness::Tap(engine::GameObject& widget) {
  engine::Rect screen = engine::Canvas::ScreenRect(*widget.GetComponent<engine::RectTransform>(),
                                                   scene.application().screenSize);
  // Press and release use the centre measured before the first frame, even if the widget moves in
  // between.
  scene.input().QueuePointerDown(screen.Center());
  Tick();
  scene.input().QueuePointerUp(screen.Center());
  Tick();
}

std::vector<engine::GameObject*> GameHarness::Entries(const engine::RectTransform* listRoot) {
  std::vector<engine::GameObject*> live;
  for (auto* child : listRoot->transform().children()) {
    // A destroyed entry can still be among its parent's children, so counting the children would
    // give too many.
    if (!child->gameObject().destroyed()) live.push_back(&child->gameObject());
  }
  return live;
}

void GameHarness::StartPlaying() {
  gm().progress().showTutorial = false;
  Click(ui().mainMenu.play);
  while (!game.controlador->comenzar) Tick();
}

std::vector<nlohmann::json> GameHarness::TraceLines() const {
  std::vector<nlohmann::json> lines;
  std::istringstream in(traceText.str());
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}
