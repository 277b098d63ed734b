// frostingline: the desktop program. Reads the command line and the designer data, opens the
// window (or runs headless), assembles the scene and runs it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "app/autoplay.h"
#include "app/balance.h"
#include "app/balance_table.h"
#include "app/command_line.h"
#include "app/designer_data.h"
#include "app/run_replay.h"
#include "app/scene_builder.h"
#include "app/screen_tour.h"
#include "build_settings.h"
#include "engine/backend/backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/http_client.h"
#include "engine/platform/start_up.h"
#include "engine/ui/canvas.h"
#include "game/game_manager.h"
#include "services/trace.h"
#include "services/trace_analytics.h"

namespace {

// The assets of the source tree, unless FROSTING_ASSETS_DIR points elsewhere (an installed copy).
std::string AssetsDir() {
  const char* dir = std::getenv("FROSTING_ASSETS_DIR");
  return dir && *dir ? dir : FROSTING_ASSETS_DIR;
}

engine::BackendOptions BackendOptionsFrom(const Options& o) {
  engine::BackendOptions b;
  b.assetsDir = AssetsDir();
  b.frames = o.frames;
  b.screenshotPath = o.screenshotPath;
  b.dataDirOverride = o.dataDir;
  b.languageOverride = o.lang;
  b.safeAreaOverride = o.safeArea;
  if (o.size) {
    b.windowWidth = o.size->width;
    b.windowHeight = o.size->height;
  }
  return b;
}

// The trace goes to stdout for "-", otherwise to a file; empty when not asked for.
struct TraceOutput {
  std::ofstream file;
  std::unique_ptr<Trace> trace;
};

bool OpenTrace(const std::string& path, TraceOutput& out) {
  if (path.empty()) return true;
  if (path == "-") {
    out.trace = std::make_unique<Trace>(std::cout);
    return true;
  }
  out.file.open(path, std::ios::trunc);
  if (!out.file) return false;
  out.trace = std::make_unique<Trace>(out.file);
  return true;
}

// Where a button is on screen, in pixels from the top left, so that a tool outside the game can
// press it without knowing the layout.
void TraceWidget(Trace* trace, const char* name, const ButtonHandle& button, engine::Vec2 screen) {
  if (!trace) return;
  engine::Rect r = engine::Canvas::ScreenRect(button.rect(), screen);
  trace->Write(0, {{"event", "widget"}, {"widget", name}, {"rect", {r.x, r.y, r.w, r.h}}});
}

// --balance: no window and no backend, only scenes played as fast as they go.
int PlayBalance(const Options& options, DesignerData& data) {
  BalanceSetup setup;
  for (std::size_t c = 0; c < data.retos.listaDeRetos.size(); ++c)
    setup.challenges.push_back(static_cast<int>(c));
  setup.plays = options.plays;
  setup.jobs = options.jobs;
  if (options.seedGiven) setup.seed = options.seed;
  engine::TextResources resources(AssetsDir());
  // Every scene signs in and logs the same few lines: each distinct one is shown once.
  std::set<std::string, std::less<>> logged;
  engine::SetLogSink([&logged](std::string_view line) {
    if (logged.emplace(line).second)
      std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  });
  auto start = std::chrono::steady_clock::now();
  std::vector<BalanceBatch> batches;
  try {
    batches = RunBalance(data, resources, setup);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "frostingline: --balance: %s\n", e.what());
    return 1;
  }
  if (!WriteBalanceTables(options.balanceDir, batches)) {
    std::fprintf(stderr, "frostingline: cannot write the balance tables in '%s'\n",
                 options.balanceDir.c_str());
    return 1;
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf(
      "balance: %zu runs and skills, %d plays each, in %.1f s: %s/balance.csv, balance.md\n",
      batches.size(), setup.plays, took.count(), options.balanceDir.c_str());
  return 0;
}

// --replay: every record of the file played again in one scene; a line that does not replay as it
// says is named on stderr.
int PlayReplay(const Options& options, DesignerData& data, Trace* trace) {
  std::ifstream in(options.replayPath);
  if (!in) {
    std::fprintf(stderr, "frostingline: cannot read the records '%s'\n",
                 options.replayPath.c_str());
    return 1;
  }
  engine::TextResources resources(AssetsDir());
  RunReplay replay(data, resources, trace);
  int code = 0;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty()) continue;
    std::string error;
    std::optional<RunRecord> record = RunRecordFromLine(line, error);
    if (record) {
      RunReplay::Outcome outcome = replay.Replay(*record);
      if (!outcome.matches) error = outcome.reason;
    }
    if (error.empty()) continue;
    std::fprintf(stderr, "frostingline: %s:%d: %s\n", options.replayPath.c_str(), number,
                 error.c_str());
    code = 1;
  }
  return code;
}

std::string UtcNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Requests still open when the game stops (a score reported in the last frames) get their
// answers for a second at most.
int AfterRun(int code, engine::HttpClient* http) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (http && http->pending() > 0 && std::chrono::steady_clock::now() < until) {
    http->Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return code;
}

// The start in three steps with the page's turn between them (a browser's page gets it; the
// desktop goes straight through): the designer data, the window, then the scene and its frames.
engine::StartUp Start(std::vector<std::string> args) {
  ParseResult parsed = ParseCommandLine(std::move(args));
  if (!parsed.options) {
    std::fprintf(stderr, "frostingline: %s\n%s", parsed.error.c_str(), Usage());
    co_return 2;
  }
  const Options& options = *parsed.options;
  if (options.help) {
    std::fputs(Usage(), stdout);
    co_return 0;
  }

  DesignerData data;
  try {
    data = DesignerData::Load(AssetsDir());
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "frostingline: broken designer data: %s\n", e.what());
    co_return 1;
  }

  if (!options.balanceDir.empty()) co_return PlayBalance(options, data);
  co_await engine::GiveWay();

  TraceOutput traceOutput;
  if (!OpenTrace(options.tracePath, traceOutput)) {
    std::fprintf(stderr, "frostingline: cannot write the trace file '%s'\n",
                 options.tracePath.c_str());
    co_return 1;
  }

  if (!options.replayPath.empty()) co_return PlayReplay(options, data, traceOutput.trace.get());
  std::ofstream recordFile;
  if (!options.recordPath.empty()) {
    recordFile.open(options.recordPath, std::ios::trunc);
    if (!recordFile) {
      std::fprintf(stderr, "frostingline: cannot write the records '%s'\n",
                   options.recordPath.c_str());
      co_return 1;
    }
  }

  auto seed = options.seedGiven ? options.seed
                                : static_cast<unsigned long long>(
                                      std::chrono::steady_clock::now().time_since_epoch().count());
  engine::BackendOptions backendOptions = BackendOptionsFrom(options);
  std::unique_ptr<engine::Backend> backend = options.headless
                                                 ? engine::CreateHeadlessBackend(backendOptions)
                                                 : engine::CreateSdlBackend(backendOptions);
  // Made before the scene, so that it outlives every frame that polls it.
  const std::string servicesUrl = options.services.value_or(build_settings::kServicesUrl);
  std::unique_ptr<engine::HttpClient> http;
  if (!servicesUrl.empty()) http = engine::CreateHttpClient();
  engine::Scene scene(seed);
  scene.SetHttpClient(http.get());
  std::string error;
  if (!backend->Open(scene, error)) {
    std::fprintf(stderr, "frostingline: %s\n", error.c_str());
    co_return 1;
  }
  co_await engine::GiveWay();

  engine::TextResources resources(AssetsDir());
  TraceAnalytics analytics(traceOutput.trace.get(), [&scene] { return scene.time().frameCount; });
  SceneSettings settings{build_settings::kPrivacyUrl,
                         build_settings::kPromotedGameUrl,
                         traceOutput.trace.get(),
                         &analytics,
                         servicesUrl,
                         5000,
                         UtcNow,
                         {}};
  // Flushed at every run's end, so that a session cut short keeps the runs it finished.
  if (recordFile.is_open()) {
    settings.recordRun = [&recordFile](const RunRecord& record) {
      recordFile << ToLine(record) << '\n' << std::flush;
    };
  }
  GameScene game;
  try {
    game = BuildScene(scene, data, resources, settings);
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "frostingline: broken designer data: %s\n", e.what());
    co_return 1;
  }
  TraceWidget(traceOutput.trace.get(), "play", game.ui.mainMenu.play,
              scene.application().screenSize);
  if (!options.show.empty()) {
    ScreenTour tour(game, data, options.show, seed ^ 0x5eed);
    int code = backend->Run(scene, [&tour](engine::Scene& s) { tour.BeforeFrame(s); });
    if (tour.shown()) co_return AfterRun(code, http.get());
    std::fprintf(stderr, "frostingline: --show %s: the screen was not reached in %d frames\n",
                 options.show.c_str(), tour.frames());
    co_return 1;
  }
  if (options.autoplay) {
    Autoplay player(game, data, seed ^ 0x5eed);
    co_return AfterRun(backend->Run(scene, [&player](engine::Scene& s) { player.BeforeFrame(s); }),
                       http.get());
  }
  co_return AfterRun(backend->Run(scene, [](engine::Scene&) {}), http.get());
}

}  // namespace

int main(int argc, char** argv) {
  return Start(std::vector<std::string>(argv + 1, argv + argc)).Finish();
}
