// The headless backend: fixed-step runs, the platform facts it reports, the recording audio
// device it attaches, and the screenshot it renders with the software renderer.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/backend/backend.h"
#include "engine/backend/headless/recording_audio_device.h"
#include "engine/backend/headless/recording_render_target.h"
#include "engine/backend/pixels.h"
#include "engine/backend/sdl/platform_facts.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using testing::Pixels;
using testing::Rgb;

// Drives whole scenes through a backend made by CreateHeadlessBackend, then checks the scene's
// state, the stored device id, the recorded audio calls and the screenshot's pixels. Tests that
// run frames keep one order: build and Load the scene, set the options, Open the backend on the
// scene, then Run. The fixture gives each test its own directory and Options() points the data
// directory into it, so files left by one test cannot change another's result. Tests outside the
// fixture use the recording device, the recording render target or the platform-fact functions
// directly, with no backend.
class HeadlessBackendTest : public ::testing::Test {
 protected:
  HeadlessBackendTest() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Per process too: other checkouts may run the same tests at the same time.
    dir_ = fs::path(::testing::TempDir()) /
           ("headless_" + std::to_string(getpid()) + "_" + info->name());
    // A directory left by an earlier process with the same id would bring an old device-id file
    // into this test, so it is cleared first.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Runs after a failed ASSERT too, because that only returns from the test body.
  ~HeadlessBackendTest() override { fs::remove_all(dir_); }

  // Sets no frame limit, so a test that calls Run with these options needs its own way to stop: a
  // `frames` value or a component that calls Quit.
  BackendOptions Options() const {
    BackendOptions options;
    options.assetsDir = FROSTING_TEST_ASSETS_DIR;
    // The constructor makes only dir_; the "data" directory below it is left for Open to create.
    options.dataDirOverride = (dir_ / "data").string();
    options.languageOverride = "English";
    return options;
  }

  fs::path dir_;
};

// Counts the frames a scene is updated and can end the run from inside the game, as a real
// component would.
struct FrameCounter : Behaviour {
  int updates = 0;
  // `updates` counts up from 1, so it does not meet -1 and the default is to keep running.
  int quitAfter = -1;
  void Update() override {
    // The increment comes before the compare, so with quitAfter 5 it is the fifth Update that
    // quits, with `updates` already at 5.
    if (++updates == quitAfter) scene().application().Quit();
  }
};

TEST_F(HeadlessBackendTest, RunsTheFrameLimitAtAFixedStep) {
  Scene scene;
  auto& counter = scene.CreateObject("counter").AddComponent<FrameCounter>();
  scene.Load();
  BackendOptions options = Options();
  options.frames = 30;
  auto backend = CreateHeadlessBackend(options);
  std::string error;
  ASSERT_TRUE(backend->Open(scene, error)) << error;
  // Reaching the frame limit returns 0, the same result as the Quit in the next test.
  EXPECT_EQ(backend->Run(scene, nullptr), 0);
  EXPECT_EQ(counter.updates, 30);
  EXPECT_FLOAT_EQ(scene.time().deltaTime, 1.0f / 60.0f);
  // 30 steps of 1/60 s make 0.5 s; the tolerance leaves room for rounding as the steps are summed.
  EXPECT_NEAR(scene.time().time, 0.5, 1e-4);
}

TEST_F(HeadlessBackendTest, StopsWhenTheGameQuitsAndCallsTheHookEveryFrame) {
  Scene scene;
  auto& counter = scene.CreateObject("counter").AddComponent<FrameCounter>();
  counter.quitAfter = 5;
  scene.Load();
  auto backend = CreateHeadlessBackend(Options());  // no frame limit
  std::string error;
  ASSERT_TRUE(backend->Open(scene, error)) << error;
  int hooks = 0;
  EXPECT_EQ(backend->Run(scene, [&](Scene&) { ++hooks; }), 0);
  EXPECT_EQ(counter.updates, 5);
  // As many hooks as updates: the frame in which Quit is called gets its hook too, and no frame
  // follows it.
  EXPECT_EQ(hooks, 5);
}

TEST_F(HeadlessBackendTest, ReportsThePlatformFacts) {
  struct Case {
    const char* name;
    int width, height;
    // The override handed to the options; without one, the whole window is expected as the safe
    // area.
    std::optional<Rect> safeArea;
    std::string language;
    Rect expectedSafeArea;
  };
  // The notch case starts 40 px down and is 660 px high, so it ends at 700 and also leaves 20 px
  // free at the bottom of the 720 px window.
  const Case cases[] = {
      {"defaults", 405, 720, std::nullopt, "Spanish", {0, 0, 405, 720}},
      {"other size", 720, 1280, std::nullopt, "German", {0, 0, 720, 1280}},
      {"notch", 405, 720, Rect{0, 40, 405, 660}, "English", {0, 40, 405, 660}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so facts reported for the previous one cannot satisfy these
    // checks.
    Scene scene;
    BackendOptions options = Options();
    options.windowWidth = c.width;
    options.windowHeight = c.height;
    options.safeAreaOverride = c.safeArea;
    options.languageOverride = c.language;
    // Joining with an empty path is what puts the separator at the end; the path expected below
    // has none.
    options.dataDirOverride = (dir_ / "data" / "").string();  // a trailing slash is dropped
    auto backend = CreateHeadlessBackend(options);
    std::string error;
    ASSERT_TRUE(backend->Open(scene, error)) << error;
    const Application& app = scene.application();
    EXPECT_EQ(app.screenSize, (Vec2{static_cast<float>(c.width), static_cast<float>(c.height)}));
    EXPECT_EQ(app.safeArea, c.expectedSafeArea);
    EXPECT_EQ(app.deviceLanguage, c.language);
    EXPECT_EQ(app.persistentDataPath, (dir_ / "data").string());
    EXPECT_FALSE(app.openUrlHook) << "a headless run opens no browser";
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "data"));
}

TEST_F(HeadlessBackendTest, KeepsOneDeviceIdPerDataDirectory) {
  // Each call makes a new scene and a new backend, so neither object can carry the id over to the
  // next call.
  auto idOf = [&](const BackendOptions& options) {
    Scene scene;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. The backend is a temporary and is gone before the next line, so the id is read from
    // the scene's application.
    EXPECT_TRUE(CreateHeadlessBackend(options)->Open(scene, error)) << error;
    return scene.application().deviceUniqueIdentifier;
  };
  std::string first = idOf(Options());
  // A generated id has 32 characters, but that is no rule for stored ones: the six of "abc123" are
  // accepted below.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(idOf(Options()), first);
  std::ifstream stored(dir_ / "data" / "device-id");
  std::string line;
  std::getline(stored, line);
  EXPECT_EQ(line, first);

  // A stored id is used as it is, whatever made it.
  BackendOptions other = Options();
  // A second directory is needed because "data" already holds the id generated above.
  other.dataDirOverride = (dir_ / "other").string();
  // An output stream creates a file but not its directory; without this the write would fail
  // silently and there would be no stored id to find.
  fs::create_directories(other.dataDirOverride);
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // idOf looks for it. The newline must not become part of the id.
  std::ofstream(dir_ / "other" / "device-id") << "abc123\n";
  EXPECT_EQ(idOf(other), "abc123");
}

TEST(PlatformFacts, NamesLanguagesInEnglish) {
  // A code that is not known, such as "xx", gives English and not an error.
  const std::pair<const char*, const char*> cases[] = {
      {"es", "Spanish"}, {"en", "English"},    {"fr", "French"},  {"de", "German"},
      {"it", "Italian"}, {"pt", "Portuguese"}, {"xx", "English"}, {"", "English"},
  };
  for (const auto& [code, name] : cases) EXPECT_EQ(backend::LanguageName(code), name) << code;
}

// A simulated notch from the command line wins over the one the platform reports (a page's).
TEST(PlatformFacts, TakesTheSafeAreaFromTheOptionsThenThePlatform) {
  const Rect notch{0, 40, 405, 660};
  // Inset on all four sides (10 px left and right, 30 px at the top, 20 px at the bottom of 405 ×
  // 720), so it cannot be mistaken for the notch or the full screen.
  const Rect page{10, 30, 385, 670};
  struct Case {
    std::optional<Rect> option, platform;
    Rect expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {0, 0, 405, 720}},
      {std::nullopt, page, page},
      {notch, page, notch},
  };
  for (const Case& c : cases) {
    Application app;
    BackendOptions options;
    options.safeAreaOverride = c.option;
    backend::SetScreen(app, options, {405, 720}, c.platform);
    EXPECT_EQ(app.safeArea, c.expected);
  }
}

TEST_F(HeadlessBackendTest, AttachesARecordingAudioDeviceThatSeesEverySourceCall) {
  Scene scene;
  auto& source = scene.CreateObject("music").AddComponent<AudioSource>();
  source.clip = {"music/theme.ogg", 30};
  source.loop = true;
  source.volume = 0.8f;
  scene.Load();
  BackendOptions options = Options();
  // One frame is enough: the audio calls are checked before Run, which is here only to reach the
  // end of a run.
  options.frames = 1;
  auto backend = CreateHeadlessBackend(options);
  std::string error;
  ASSERT_TRUE(backend->Open(scene, error)) << error;
  // Open attaches the device, not Run, so the source calls below reach it before the first frame.
  auto* device = dynamic_cast<RecordingAudioDevice*>(scene.audioDevice());
  ASSERT_NE(device, nullptr);

  using Kind = RecordingAudioDevice::Kind;
  source.Play();
  ASSERT_EQ(device->calls().size(), 1u);
  const RecordingAudioDevice::Call& play = device->calls().back();
  EXPECT_EQ(play.kind, Kind::Play);
  // The voice number links the device's two views: calls() is the history, voice(n) the present
  // state of one voice.
  EXPECT_EQ(play.voice, source.voice());
  EXPECT_EQ(play.clip, "music/theme.ogg");
  EXPECT_TRUE(play.loop);
  EXPECT_FLOAT_EQ(play.volume, 0.8f);

  // Muting reaches the device as a volume of 0, not as a pause or stop, and unmuting sends the 0.8
  // again.
  source.SetMute(true);
  EXPECT_EQ(device->calls().back().kind, Kind::SetVolume);
  EXPECT_FLOAT_EQ(device->voice(source.voice()).volume, 0);
  EXPECT_TRUE(device->voice(source.voice()).playing) << "muted music keeps its place";
  source.SetMute(false);
  EXPECT_FLOAT_EQ(device->voice(source.voice()).volume, 0.8f);

  source.Pause();
  EXPECT_TRUE(device->voice(source.voice()).paused);
  source.UnPause();
  EXPECT_TRUE(device->voice(source.voice()).playing);

  source.Stop();
  EXPECT_EQ(device->calls().back().kind, Kind::Stop);
  EXPECT_FALSE(device->voice(source.voice()).playing);
  // Counts starts, not voices still sounding: the stopped play is included, while unmuting and
  // UnPause added none.
  EXPECT_EQ(device->PlayCount("music/theme.ogg"), 1u);

  backend->Run(scene, nullptr);
  EXPECT_EQ(scene.audioDevice(), nullptr) << "the backend takes its device back after running";
}

TEST(RecordingAudioDevice, KeepsTheLatestCallsOnly) {
  RecordingAudioDevice device(3);
  for (int voice = 0; voice < 5; ++voice) device.Play(voice, {"tap.wav", 0.1f}, false, 1);
  ASSERT_EQ(device.calls().size(), 3u);
  // Voices 0 to 4 are played with room for three calls, so 0 and 1 drop out and 2 is the oldest
  // left.
  EXPECT_EQ(device.calls().front().voice, 2);
  EXPECT_TRUE(device.voice(0).playing) << "voice states outlive the call history";
}

TEST(RecordingAudioDevice, KeepsTheLatestCallsInOrderWhateverTheCount) {
  for (std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
    // 3 and 6 are exact multiples of the capacity 3 and the other counts above 0 are not, so an
    // order that is right only at such a boundary would fail.
    for (int count : {0, 2, 3, 4, 6, 7, 10}) {
      SCOPED_TRACE(::testing::Message() << capacity << " kept, " << count << " calls");
      RecordingAudioDevice device(capacity);
      for (int voice = 0; voice < count; ++voice) {
        // The path is a temporary that dies with this statement, and it is too long for the usual
        // small-string buffers, so a device that kept only a view of it would be left with freed
        // memory.
        device.Play(voice, {"sfx/pop-" + std::to_string(voice % 2) + "-long-enough.wav", 0.1f},
                    false, 1);
      }
      std::vector<int> voices;
      for (const auto& call : device.calls()) voices.push_back(call.voice);
      std::vector<int> expected;
      // With 3 kept and 7 calls this starts at 4 and expects 4, 5, 6. The cast keeps the
      // subtraction signed: 2 - 3 must be -1, which max turns into 0, and not a huge unsigned
      // number.
      for (int voice = std::max(0, count - static_cast<int>(capacity)); voice < count; ++voice) {
        expected.push_back(voice);
      }
      EXPECT_EQ(voices, expected);
      // With no calls, count - 1 would ask for voice -1. A capacity of 0 is still checked, since
      // voice states do not depend on the history.
      if (count > 0) {
        EXPECT_EQ(device.voice(count - 1).clip,
                  "sfx/pop-" + std::to_string((count - 1) % 2) + "-long-enough.wav")
            << "the clip's path outlives the clip it came from";
      }
    }
  }
}

// A camera, a red square in the middle of the world, a blue box in the bottom-left corner of
// a canvas and a white title at its top.
constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1};
// Calls Load itself, so callers go straight on to Open or Draw.
void BuildTinyScene(Scene& scene) {
  scene.CreateObject("camera").AddComponent<Camera>().background = kBackground;
  auto& square = scene.CreateObject("square").AddComponent<SpriteRenderer>();
  square.sprite = {"test/square.svg", {100, 100}};
  square.color = Color::Red();

  GameObject& canvas = scene.CreateObject("canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  GameObject& box = scene.CreateObject("box", &canvas);
  // 100 units wide with its centre 50 from the corner, so it covers 0 to 100 on both axes. At 405
  // / 640 px a unit that is about 63 px, which is why the screenshot test finds blue at x = 30 and
  // background at x = 80.
  box.AddComponent<RectTransform>().Place({0, 0}, {50, 50}, {100, 100});
  box.AddComponent<Image>().color = {0, 0, 1, 1};
  GameObject& title = scene.CreateObject("title", &canvas);
  title.AddComponent<RectTransform>().Place({0.5f, 1}, {0, -60}, {600, 100});
  auto& label = title.AddComponent<TextLabel>();
  label.text = "Frosting";
  label.fontSize = 60;
  label.color = Color::White();
  scene.Load();
}

TEST_F(HeadlessBackendTest, ScreenshotShowsTheLastFrame) {
  Scene scene;
  BuildTinyScene(scene);
  BackendOptions options = Options();
  options.frames = 2;
  options.screenshotPath = (dir_ / "shot.png").string();
  auto backend = CreateHeadlessBackend(options);
  std::string error;
  ASSERT_TRUE(backend->Open(scene, error)) << error;
  ASSERT_EQ(backend->Run(scene, nullptr), 0);

  Pixels shot = Pixels::Load(options.screenshotPath);
  // Has to stop the test here, because the size and pixel readers use the surface without checking
  // it for null.
  ASSERT_TRUE(shot.valid()) << IMG_GetError();
  EXPECT_EQ(shot.width(), 405);
  EXPECT_EQ(shot.height(), 720);
  const Rgb background = Rgb::Of(kBackground);
  // 720 px show 12.8 units: the 1-unit square is 56 px wide around the centre.
  struct Spot {
    int x, y;
    Rgb expected;
  };
  // The square covers about x 174 to 231 and y 332 to 388: (180, 340) lies just inside its
  // top-left corner and (202, 400) 12 px below it.
  const Spot spots[] = {
      {202, 360, {255, 0, 0}}, {180, 340, {255, 0, 0}}, {202, 400, background},
      {10, 10, background},    {30, 690, {0, 0, 255}},  {80, 690, background},
  };
  for (const Spot& s : spots) {
    EXPECT_TRUE(Pixels::Near(shot.At(s.x, s.y), s.expected))
        << "at (" << s.x << ", " << s.y << "): " << shot.At(s.x, s.y) << " instead of "
        << s.expected;
  }
  // The title's box: 600 × 100 canvas units, 60 below the top, at 405 / 640 px a unit.
  EXPECT_GT(shot.Count({255, 255, 255}, {0, 0, 405, 75}), 100) << "the title is drawn";
  // The title's box ends 110 units below the top, at about 70 px, so the 75 px band above holds
  // all of it and no white may show from 80 px down.
  EXPECT_EQ(shot.Count({255, 255, 255}, {0, 80, 405, 640}), 0);
}

TEST(RecordingRenderTarget, ListsWhatAFrameShows) {
  Scene scene;
  BuildTinyScene(scene);
  RecordingRenderTarget target({405, 720});
  engine::Draw(scene, target);
  engine::Draw(scene, target);
  EXPECT_EQ(target.frames(), 2);
  EXPECT_EQ(target.clearColor(), kBackground);
  EXPECT_TRUE(target.DrewSprite("test/square.svg"));
  EXPECT_TRUE(target.DrewSprite("")) << "the plain box";
  EXPECT_TRUE(target.DrewText("Frost"));
  EXPECT_FALSE(target.DrewText("Lemon"));
  EXPECT_EQ(target.sprites().size(), 2u) << "one frame's worth";
}

}  // namespace
}  // namespace engine
