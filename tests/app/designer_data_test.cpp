// The designer data files: every one is checked at start-up, and a fault names file and place.
#include "app/designer_data.h"
#include "app/scene_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

// Loads the shipped data once to check its sizes and its difficulty curve, then works on damaged
// copies. BrokenData copies the data files into a temporary folder, Edit damages one of them by
// regular expression, and LoadError turns the exception from loading into text to compare with the
// expected message. The table tests call SetUp again for each row, so that each fault is met
// alone. In the last test loading must succeed, and the fault comes up only while BuildScene
// assembles the scene.
TEST(DesignerData, TheShippedDataLoads) {
  DesignerData d = DesignerData::Load(FROSTING_ASSETS_DIR);
  EXPECT_FLOAT_EQ(d.version, 1.06f);
  EXPECT_GE(d.retos.listaDeRetos.size(), 12u);
  EXPECT_GE(d.colors.listaColores.size(), 9u);
  EXPECT_GE(d.canciones.size(), 4u);
  EXPECT_EQ(d.soundClips.size(), 9u);
}

TEST(DesignerData, LevelsGetHarderOverTheFirstThirty) {
  DesignerData d = DesignerData::Load(FROSTING_ASSETS_DIR);
  // Per second of time limit, the cakes to fill rise and the belt speeds up, level by level,
  // from the level a new save starts at.
  float lastDemand = 0, lastSpeed = 0;
  // Both last values start at 0, so level 0 already needs a speed above 0, while its demand may be
  // 0.
  for (int level = 0; level <= 30; ++level) {
    // Cakes to fill per second of time limit: 10 cakes in 50 seconds would give 0.2.
    float demand = d.cakesAmountCurve.Evaluate(static_cast<float>(level)) /
                   d.curvaTiempo.Evaluate(static_cast<float>(level));
    // The belt curve is read at a tenth of the level, so levels 0 to 30 cover its range from 0 to
    // 3.
    float speed = d.curva.Evaluate(static_cast<float>(level) * 0.1f);
    // Demand may stay equal from one level to the next, but speed must strictly rise; the streamed
    // level tells which step broke the rule.
    EXPECT_GE(demand, lastDemand) << level;
    EXPECT_GT(speed, lastSpeed) << level;
    lastDemand = demand;
    lastSpeed = speed;
  }
  // Level 1 leaves a first-time player ample time: at most one cake per five seconds.
  EXPECT_LE(d.cakesAmountCurve.Evaluate(1) / d.curvaTiempo.Evaluate(1), 1.0f / 5);
}

class BrokenData : public testing::Test {
 protected:
  // A fresh copy of the shipped data; called again for each case of a table.
  void SetUp() override {
    fs::remove_all(dir / "data");
    fs::copy(fs::path(FROSTING_ASSETS_DIR) / "data", dir / "data");
  }
  // Replaces the first match of `pattern` in one file.
  void Edit(const std::string& file, const std::string& pattern, const std::string& replacement) {
    fs::path path = dir / "data" / file;
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::ofstream(path) << std::regex_replace(text, std::regex(pattern), replacement,
                                              std::regex_constants::format_first_only);
  }
  std::string LoadError() {
    try {
      DesignerData::Load(dir.string());
    } catch (const engine::DataError& e) {
      return e.what();
    }
    return "";
  }
  // A folder of each test's own: ctest runs the tests of this suite side by side, and so may the
  // test program of another build tree.
  const support::ScratchFolder folder{"frostingline-designer-data"};
  const fs::path& dir = folder.path();
};

TEST_F(BrokenData, EachFaultIsReportedWithItsFileAndPosition) {
  struct Case {
    const char* file;
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {"game.json", R"("version": 1.06,)", R"("version": 1.06)", "game.json: line 3, column"},
      {"game.json", R"("curvaTiempo")", R"("curvaTime")",
       "game.json: /: missing member \"curvaTiempo\""},
      {"game.json", R"("value": [0-9.]+)", R"("value": "thirty-two")",  // the time limit at level 0
       "game.json: /curvaTiempo/keys/0/value: expected a number"},
      {"game.json", R"("remoteSpeed": \[-1.0, 3.0\])", R"("remoteSpeed": [3.0, -1.0])",
       "game.json: /remote/ranges/remoteSpeed: the lower bound lies above the upper"},
      {"game.json", R"("remoteColliderSize": 0.79)", R"("remoteColliderSize": 2.5)",
       "game.json: /remote/ranges/remoteColliderSize: must hold the starting value"},
      {"game.json", R"("remoteFakeProbMax": 100)", R"("remoteFakeProbMax": 0)",
       "game.json: /remote/ranges/remoteFakeProbMax: must hold the starting value"},
      {"game.json", R"("remoteSpecialProbMax": \[20, 1000\])", R"("remoteSpecialProbMax": [20])",
       "game.json: /remote/ranges/remoteSpecialProbMax: expected two numbers"},
      {"game.json", R"("remoteSpecialProbMax": \[20, 1000\])",
       R"("remoteSpecialProbMax": [20, 1e39])",
       "game.json: /remote/ranges/remoteSpecialProbMax/1: number out of range"},
      {"game.json", R"(\{"seconds": \[0.5, 1.5\]\})", R"({"upToLevel": 30, "seconds": [0.5, 1.5]})",
       "game.json: /dispensador/spawnBands/2: the last band holds for every level on"},
      {"game.json", R"("upToLevel": 14)", R"("upToLevel": 3)",
       "game.json: /dispensador/spawnBands/1: levels must rise band by band"},
      {"game.json", R"("seconds": \[0.7, 1.5\])", R"("seconds": [0.0, 1.5])",
       "game.json: /dispensador/spawnBands/1/seconds: expected a shortest and a longest time"},
      {"game.json", R"("good": \[10, 14\])", R"("good": [14, 10])",
       "game.json: /experience/good: expected two whole numbers of points, the least first"},
      {"game.json", R"("poor": \[5, 14\])", R"("poor": [5, 1e30])",
       "game.json: /experience/poor: expected two whole numbers of points"},
      {"game.json", R"("perLevel": 100)", R"("perLevel": 0)",
       "game.json: /experience/perLevel: must be above 0"},
      {"challenges.json", R"("iD": 3,)", R"("iD": 4,)",
       "challenges.json: /listaDeRetos/3/iD: must equal the position 3"},
      {"challenges.json", R"("nivel": 0.6)", R"("nivel": 1.6)",
       "/listaDeRetos/0/nivel: must lie between 0 and 1"},
      {"challenges.json", R"("cakeColor": 0,)", R"("cakeColor": 9,)",
       "/listaDeRetos/0/cakeColor: must be a colour position"},
      {"cake_colors.json", R"("#f7a8c4")", R"("pink")",
       "cake_colors.json: /listaColores/0/ColorCopas: expected a colour"},
      {"themes.json", R"("Basic")", R"("Plain")",
       "themes.json: /listaTemas: the catalogue needs a theme named \"Basic\""},
      {"audio.json", R"("voices": 4)", R"("voices": 0)",
       "audio.json: /voices: needs at least one voice"},
      {"haptics.json", R"("seconds": 0.03)", R"("seconds": 0)",
       "haptics.json: /fill/seconds: must lie above 0 and at most 2"},
      {"haptics.json", R"("strength": 0.8)", R"("strength": 1.5)",
       "haptics.json: /runEnd/strength: must lie in 0 to 1"},
      {"layout.json", R"("anchor": "top", "at": \[0, -160\])", R"("anchor": "up", "at": [0, -160])",
       "layout.json: /places/mainMenu/logo/anchor: not an anchor name"},
      {"layout.json", R"("brand": \[0.9, 0.29, 0.5, 1\])", R"("brand": [0.9, 0.29, 0.5])",
       "layout.json: /palette/brand: expected four numbers"},
      {"layout.json", R"("of": "brand")", R"("of": "brandy")",
       "layout.json: /places/overlay/frame/colour/of: no palette colour \"brandy\""},
      {"layout.json", R"("alpha": 0.6)", R"("alpha": 6)",
       "layout.json: /places/overlay/frame/colour/alpha: colour channels"},
      {"layout.json", R"("time": 0.12,)", R"("time": 0,)",
       "layout.json: /motions/points/1/time: times must rise"},
      {"layout.json", R"("size": \[440, 275\])", R"("size": [440])",
       "layout.json: /places/mainMenu/logo/size: expected two numbers"},
      {"feel.json", R"("scoreCountUpSeconds": 0.45)", R"("scoreCountUpSeconds": -1)",
       "feel.json: /scoreCountUpSeconds: seconds cannot be negative"},
      {"feel.json", R"("easing": "outBack")", R"("easing": "bouncy")",
       "feel.json: /panels/easing: not an easing"},
      {"feel.json", R"("shown": true)", R"("shown": "yes")",
       "feel.json: /aimGuide/shown: expected"},
  };
  for (const Case& c : cases) {
    SetUp();
    Edit(c.file, c.pattern, c.replacement);
    std::string error = LoadError();
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.file << ": " << error;
  }
}

TEST_F(BrokenData, AMissingFileIsNamed) {
  // The other files stay in place, so the message can only come from the one removed.
  fs::remove(dir / "data" / "themes.json");
  EXPECT_NE(LoadError().find("themes.json: file: cannot open"), std::string::npos);
}

// The layout is read whole at start-up; what the assembly asks of it is checked as it builds.
TEST_F(BrokenData, APlaceTheAssemblyNeedsIsNamedWhenMissing) {
  struct Case {
    const char* pattern;
    const char* replacement;
    const char* expected;
  };
  const Case cases[] = {
      {R"("play": \{[^}]*\},)", "", "layout.json: /places/mainMenu/play: missing entry"},
      {R"(, "pausedAt": \[163, -604\])", "",
       "layout.json: /places/options/mainMenu: missing member \"pausedAt\""},
  };
  for (const Case& c : cases) {
    SetUp();
    Edit("layout.json", c.pattern, c.replacement);
    DesignerData data = DesignerData::Load(dir.string());
    engine::Scene scene(1);
    engine::TextResources resources(FROSTING_ASSETS_DIR);
    std::string error;
    try {
      BuildScene(scene, data, resources, {});
    } catch (const engine::DataError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}
