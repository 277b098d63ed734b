// The player's progress across starts of the whole game: the save file written, read, upgraded,
// set aside when damaged, and never lost to a failed write, as the menus, the looks and the trace
// show it. The progress model alone is tested in tests/rules/progress_test.cpp.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

#include "cosmetics/fondos_manager.h"
#include "cosmetics/theme_manager.h"
#include "persistence/nrbf_writer.h"
#include "persistence/save_file.h"
#include "persistence/saved_values.h"
#include "support/game_harness.h"
#include "support/run_numbers.h"

namespace fs = std::filesystem;
using persistence::SaveRecords;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A file that cannot be opened gives empty Bytes, so a missing file shows up in the caller's
// comparison or decoding.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Creates the folder first, because a test may put a file there before any game has started in it.
// The temporary stream is closed at the end of its statement, so the file is complete when this
// returns.
void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A decoding failure is recorded without stopping the test, and the caller goes on with empty
// records. The error text is read only when the check fails.
SaveRecords Decoded(const fs::path& file) {
  auto read = persistence::save_file::Decode(ReadFile(file));
  EXPECT_TRUE(read.ok()) << read.error();
  return read.ok() ? read->records : SaveRecords{};
}

// A folder that outlives the harnesses started in it.
class Starts : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("frostingline-starts-" + std::to_string(getpid()) + "-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  GameHarness::Setup In() const {
    return {.seed = 3, .language = "English", .remoteConfig = "", .dataDir = dir};
  }
  fs::path File() const { return dir / "data.bin"; }
  // The folder's save file names, sorted, with the time stamp of set-aside copies left out (the
  // device settings beside them are another file's business). `withPrevious` false leaves out
  // "data.bin.prev" too: after a fresh start it holds the first start's own save only when that
  // was written before start-up's came (a newer save waiting to be written takes its place).
  std::vector<std::string> Names(bool withPrevious = true) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string name = entry.path().filename().string();
      if (name == "settings.json" || (!withPrevious && name == "data.bin.prev")) continue;
      if (auto stamp = name.find(".damaged-"); stamp != std::string::npos)
        name.replace(stamp + 9, std::string::npos, "*");
      names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static int Traced(const GameHarness& h, const char* event) {
    int n = 0;
    for (const auto& line : h.TraceLines()) n += line["event"] == event;
    return n;
  }
  // Records as a build of this key writes them, for files made by hand.
  SaveRecords Records(GameHarness& h, int flags) {
    SaveRecords r;
    r.cimiento = "key";
    persistence::ResetProgress(r, h.gm().progress().encriptador);
    for (int i = 0; i < flags; ++i)
      r.retosSuperados.push_back(h.gm().progress().encriptador.EncryptBool(i == 3));
    return r;
  }
  fs::path dir;
};

TEST_F(Starts, TheFirstStartWritesTwelveRecordsOfStartingValues) {
  GameHarness h(In());
  h.gm().WaitForSaves();
  SaveRecords r = Decoded(File());
  auto& e = h.gm().progress().encriptador;
  EXPECT_FLOAT_EQ(r.version, 1.06f);
  EXPECT_EQ(e.DecryptInt(r.puntosGuardados).value(), 0);
  EXPECT_EQ(e.DecryptInt(r.nivelesGuardados).value(), 0);
  EXPECT_EQ(e.DecryptInt(r.nivelExperiencia).value(), 0);
  EXPECT_EQ(e.DecryptFloat(r.puntosExperiencia).value(), 0.0f);
  EXPECT_EQ(e.DecryptText(r.temaGuardado).value(), "Basic");
  EXPECT_EQ(e.DecryptInt(r.fondoGuardado).value(), 0);
  EXPECT_FALSE(r.soundsMute);
  EXPECT_FALSE(r.musicMute);
  EXPECT_TRUE(r.showTutorial);
  ASSERT_EQ(r.retosSuperados.size(), h.data.retos.listaDeRetos.size());
  for (const auto& flag : r.retosSuperados) EXPECT_FALSE(e.DecryptBool(flag).value());
  EXPECT_EQ(r.puntosGuardados.size(), 44u);
  EXPECT_EQ(Traced(h, "save"), 2);  // the first start's own save, then start-up's
  EXPECT_EQ(Traced(h, "save_failed"), 0);
}

TEST_F(Starts, TheSecondStartFindsWhatTheFirstLeft) {
  {
    GameHarness first(In());
    GameManager& gm = first.gm();
    first.StartPlaying();  // closes the tutorial on the way
    support::ChangeRun(gm, [&](RunNumbers& n) { n.score = 300; });
    gm.progress().lastLevel = 4;
    gm.SalvarDatos();
    gm.progress().SumarExperiencia(20);
    gm.progress().MarcarRetoSuperado(5);
    gm.SetSoundsMute(true);
    gm.SetCurrentTemaToSave("Mint");
    gm.Pausa();
    gm.MenuPrincipal();
    gm.OptionMenu();
    gm.MenuPrincipal();  // leaving the options screen saves
  }
  GameHarness second(In());
  GameManager& gm = second.gm();
  EXPECT_EQ(gm.progress().puntosTotales, 300);
  EXPECT_EQ(gm.progress().lastLevel, 4);
  EXPECT_FLOAT_EQ(gm.progress().points, 20);
  EXPECT_TRUE(gm.RetoSuperado(5));
  EXPECT_FALSE(gm.RetoSuperado(4));
  EXPECT_TRUE(gm.SoundsMute());
  EXPECT_FALSE(gm.progress().showTutorial);
  EXPECT_EQ(gm.GetCurrentTemaSaved(), "Mint");
  EXPECT_EQ(second.ui().mainMenu.totalScore->text, "300");
  EXPECT_EQ(second.ui().mainMenu.bestStage->text, "4");
}

TEST_F(Starts, AnElevenRecordFileFromVersionOnePointOhFourIsUpgraded) {
  SaveRecords old;
  {
    GameHarness keyed;  // only to encrypt with this build's key
    old = Records(keyed, 0);
  }
  old.version = 1.04f;
  old.puntosGuardados = "";
  Bytes bytes;
  {
    GameHarness keyed;
    old.puntosGuardados = keyed.gm().progress().encriptador.EncryptInt(777);
    bytes = persistence::save_file::Encode(old).value();
    Bytes emptyList;
    ASSERT_TRUE(persistence::nrbf::WriteStringList(emptyList, {}).ok());
    bytes.resize(bytes.size() - emptyList.size());  // no record 12 at all
  }
  WriteFile(File(), bytes);

  GameHarness h(In());
  h.gm().WaitForSaves();
  EXPECT_EQ(h.gm().progress().puntosTotales, 777);
  SaveRecords now = Decoded(File());
  EXPECT_FLOAT_EQ(now.version, 1.06f);
  ASSERT_EQ(now.retosSuperados.size(), h.data.retos.listaDeRetos.size());
  for (const auto& flag : now.retosSuperados)
    EXPECT_FALSE(h.gm().progress().encriptador.DecryptBool(flag).value());
}

TEST_F(Starts, FewerFlagsThanChallengesGrowAndMoreAreKept) {
  // One count lies below the catalogue of 12 and one above: 10 flags have to grow to 12, while 14
  // stay 14. A list is not cut down to the catalogue.
  for (int flags : {10, 14}) {
    {
      GameHarness keyed;
      WriteFile(File(), persistence::save_file::Encode(Records(keyed, flags)).value());
    }
    GameHarness h(In());
    h.gm().WaitForSaves();
    const std::size_t catalogue = h.data.retos.listaDeRetos.size();
    // Pins the catalogue size. With another number of challenges, 10 and 14 might no longer lie on
    // either side of it.
    ASSERT_EQ(catalogue, 12u);
    SaveRecords now = Decoded(File());
    EXPECT_EQ(now.retosSuperados.size(), std::max(catalogue, static_cast<std::size_t>(flags)))
        << flags;
    EXPECT_TRUE(h.gm().RetoSuperado(3)) << flags;  // old flags keep their values
    // With 10 saved flags, number 11 is one that start-up added; with 14 it is an old flag that
    // was not set.
    EXPECT_FALSE(h.gm().RetoSuperado(11)) << flags;
    fs::remove_all(dir);
  }
}

TEST_F(Starts, ADamagedFileIsSetAsideAndTheGameStartsAfresh) {
  const Bytes garbage{0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x42};
  for (const Bytes& damaged : {garbage, Bytes{}}) {
    WriteFile(File(), damaged);
    GameHarness h(In());
    h.gm().WaitForSaves();
    EXPECT_EQ(h.gm().estadoJuego, GameManager::estado::MENU);
    EXPECT_EQ(h.gm().progress().puntosTotales, 0);
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().filename().string().starts_with("data.bin.damaged-")) {
        ++setAside;
        EXPECT_EQ(ReadFile(entry.path()), damaged);
      }
    }
    EXPECT_EQ(setAside, 1);
    EXPECT_TRUE(persistence::save_file::Decode(ReadFile(File())).ok());
    bool traced = false;
    for (const auto& line : h.TraceLines()) traced |= line["event"] == "save_damaged";
    EXPECT_TRUE(traced);
    fs::remove_all(dir);
  }
}

// This file is well formed and comes from the same encoder; only the key of its values differs.
// Reading its structure is therefore not enough to accept it, its values have to decrypt too.
TEST_F(Starts, AFileOfAnotherKeyIsSetAsideToo) {
  SaveRecords foreign;
  persistence::ValueEncryptor otherKey("another-key-16ch");
  persistence::ResetProgress(foreign, otherKey);
  WriteFile(File(), persistence::save_file::Encode(foreign).value());
  GameHarness h(In());
  h.gm().WaitForSaves();
  EXPECT_EQ(h.gm().GetCurrentTemaSaved(), "Basic");
  EXPECT_EQ(Names(false), (std::vector<std::string>{"data.bin", "data.bin.damaged-*"}));
}

TEST_F(Starts, AFailedWriteLeavesTheLastGoodFileAndTheGameGoesOn) {
  { GameHarness first(In()); }
  const Bytes good = ReadFile(File());
  GameHarness h(In());
  h.gm().WaitForSaves();
  fs::create_directories(dir / "data.bin.tmp");  // the temporary file cannot be made
  support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.score = 900; });
  h.gm().SalvarDatos();
  h.gm().WaitForSaves();  // the failure reaches the game here
  EXPECT_EQ(ReadFile(File()), good);
  EXPECT_EQ(Traced(h, "save_failed"), 1);
  EXPECT_EQ(h.gm().progress().puntosTotales, 900);  // still in memory for the next save
  fs::remove_all(dir / "data.bin.tmp");
  h.gm().SaveData();
  h.gm().WaitForSaves();
  EXPECT_EQ(Traced(h, "save_failed"), 1);
  EXPECT_EQ(h.gm().progress().encriptador.DecryptInt(Decoded(File()).puntosGuardados).value(), 900);
}

// A phone may end the game without another frame once it has lost the screen: by then the last
// save is on the device.
TEST_F(Starts, LosingTheScreenWaitsForTheSaveToBeWritten) {
  for (const bool background : {false, true}) {
    GameHarness h(In());
    support::ChangeRun(h.gm(), [&](RunNumbers& n) { n.score = background ? 700 : 600; });
    h.gm().SalvarDatos();
    engine::Application& app = h.scene.application();
    (background ? app.enteredBackground : app.focusLost).Raise();
    EXPECT_EQ(h.gm().progress().encriptador.DecryptInt(Decoded(File()).puntosGuardados).value(),
              h.gm().rules.Score())
        << background;
  }
}

// Saved values that no build writes (an edited file, a damaged one, a list that has shrunk): each
// start reaches the main menu with what can be used, and a run scores, ends and leads on.
class UnusualSaves : public Starts {
 protected:
  static constexpr int kMax = std::numeric_limits<int>::max();
  // The defaults describe an ordinary save, so a case names just the fields it changes.
  struct Saved {
    int total = 120, level = 3, fondo = 1;
    const char* tema = "Mint";
    float version = 1.06f;
  };
  // The first four name what the bytes of the file look like. The last two leave those bytes whole
  // and tell the test to store them as the previous file, with no data.bin or an unreadable one
  // beside it.
  enum class Layout {
    Whole,
    TrailingByte,
    BadFlag,
    BadFlagList,
    OnlyPrevious,
    UnreadableAndPrevious
  };

  // A file as this build writes it, 12 flags with challenges 3 and 5 done, then damaged as told.
  static Bytes File(const Saved& s, Layout layout) {
    // Encrypts with the default key, which the game started by the harness also uses. The
    // parameters make this a different File from the one in Starts and hide it, so tests of this
    // class spell out the path of data.bin.
    const persistence::ValueEncryptor e;
    SaveRecords r;
    r.version = s.version;
    r.cimiento = "key";
    persistence::ResetProgress(r, e);
    r.puntosGuardados = e.EncryptInt(s.total);
    r.nivelesGuardados = e.EncryptInt(s.level);
    r.fondoGuardado = e.EncryptInt(s.fondo);
    r.temaGuardado = e.EncryptText(s.tema);
    for (int i = 0; i < 12; ++i) r.retosSuperados.push_back(e.EncryptBool(i == 3 || i == 5));
    // Replaced before encoding, so the file keeps its structure and just this one flag cannot be
    // decrypted.
    if (layout == Layout::BadFlag) r.retosSuperados[3] = "not a flag";
    Bytes bytes = persistence::save_file::Encode(r).value();
    // The list is encoded once more by itself to learn its length. Counting that length back from
    // the end of the file finds where the list begins, and the byte to damage lies 17 further on.
    Bytes list;
    EXPECT_TRUE(persistence::nrbf::WriteStringList(list, r.retosSuperados).ok());
    if (layout == Layout::BadFlagList)
      bytes[bytes.size() - list.size() + 17] = 0x06;  // a string record
    if (layout == Layout::TrailingByte) bytes.push_back(0x00);
    return bytes;
  }

  // A level run: a cake filled, the goal met, the bonus counted, up to the level-done screen.
  static void PlayALevel(GameHarness& h) {
    h.StartPlaying();
    h.Advance(3);
    GameManager& gm = h.gm();
    gm.FillCake(20, false, 0);
    support::ChangeRun(gm, [&](RunNumbers& n) { n.goalLeft = 0; });
    gm.OnDropDisable();
    for (int frame = 0; frame < 60 * 30 && !h.Visible(h.ui().levelDone.screen); ++frame) h.Tick();
  }
};

TEST_F(UnusualSaves, StartUpReachesTheMenuWithWhatCanBeUsedAndARunCanBePlayed) {
  using L = Layout;
  const struct {
    const char* name;
    Saved saved;
    Layout layout;
    int total, level, fondo;
    const char* tema;
    bool done3, done5, setAside;
    int levelAfter;
  } cases[] = {
      {"as written", {}, L::Whole, 120, 3, 1, "Mint", true, true, false, 4},
      {"the last background", {.fondo = 3}, L::Whole, 120, 3, 3, "Mint", true, true, false, 4},
      {"background -1", {.fondo = -1}, L::Whole, 120, 3, 0, "Mint", true, true, false, 4},
      {"background 4 of 4", {.fondo = 4}, L::Whole, 120, 3, 0, "Mint", true, true, false, 4},
      {"background 9 of 4", {.fondo = 9}, L::Whole, 120, 3, 0, "Mint", true, true, false, 4},
      {"an unknown theme",
       {.tema = "Licorice"},
       L::Whole,
       120,
       3,
       1,
       "Basic",
       true,
       true,
       false,
       4},
      {"total and level at the limit",
       {.total = kMax, .level = kMax},
       L::Whole,
       kMax,
       kMax,
       1,
       "Mint",
       true,
       true,
       false,
       kMax},
      {"negative total and level",
       {.total = -50, .level = -7},
       L::Whole,
       0,
       0,
       1,
       "Mint",
       true,
       true,
       false,
       1},
      {"a byte after the last record", {}, L::TrailingByte, 120, 3, 1, "Mint", true, true, true, 4},
      {"a flag that does not decrypt", {}, L::BadFlag, 120, 3, 1, "Mint", false, true, true, 4},
      {"a damaged flag list", {}, L::BadFlagList, 120, 3, 1, "Mint", false, false, true, 4},
      {"a damaged flag list below 1.05",
       {.version = 1.04f},
       L::BadFlagList,
       120,
       3,
       1,
       "Mint",
       false,
       false,
       true,
       4},
      {"no data.bin but a previous file",
       {},
       L::OnlyPrevious,
       120,
       3,
       1,
       "Mint",
       true,
       true,
       false,
       4},
      {"an unreadable data.bin and a previous file",
       {},
       L::UnreadableAndPrevious,
       120,
       3,
       1,
       "Mint",
       true,
       true,
       true,
       4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    const Bytes file = File(c.saved, c.layout);
    const Bytes unreadable{0x00, 0x01, 0x42};
    if (c.layout == L::OnlyPrevious || c.layout == L::UnreadableAndPrevious) {
      WriteFile(dir / "data.bin.prev", file);
      if (c.layout == L::UnreadableAndPrevious) WriteFile(dir / "data.bin", unreadable);
    } else {
      WriteFile(dir / "data.bin", file);
    }

    GameHarness h(In());
    h.Tick();  // the menu's first frame: its widgets show the restored background and theme
    h.gm().WaitForSaves();
    ASSERT_EQ(h.data.fondos.size(), 4u);
    GameManager& gm = h.gm();
    EXPECT_EQ(gm.estadoJuego, GameManager::estado::MENU);
    EXPECT_TRUE(h.Visible(h.ui().mainMenu.play));
    EXPECT_EQ(gm.progress().puntosTotales, c.total);
    EXPECT_EQ(gm.progress().lastLevel, c.level);
    EXPECT_EQ(h.ui().mainMenu.bestStage->text, std::to_string(c.level));
    EXPECT_EQ(h.game.fondosManager->fondoActual, c.fondo);
    EXPECT_EQ(h.ui().mainMenu.background->sprite.path,
              h.data.fondos[static_cast<std::size_t>(c.fondo)].path);
    EXPECT_EQ(h.themes().temaActual.nombre, c.tema);
    EXPECT_EQ(gm.RetoSuperado(3), c.done3);
    EXPECT_EQ(gm.RetoSuperado(5), c.done5);
    EXPECT_FALSE(gm.RetoSuperado(4));
    const std::vector<std::string> withCopy{"data.bin", "data.bin.damaged-*", "data.bin.prev"};
    const std::vector<std::string> without{"data.bin", "data.bin.prev"};
    EXPECT_EQ(Names(), c.setAside ? withCopy : without);
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().string().find(".damaged-") == std::string::npos) continue;
      EXPECT_EQ(ReadFile(entry.path()), c.layout == L::UnreadableAndPrevious ? unreadable : file);
    }

    PlayALevel(h);
    EXPECT_TRUE(h.Visible(h.ui().levelDone.screen));
    EXPECT_GE(gm.rules.Score(), c.total);
    EXPECT_EQ(gm.GetPuntosTotales(), gm.rules.Score());
    EXPECT_EQ(gm.GetMaxLevel(), c.levelAfter);
    gm.NivelSiguiente();
    EXPECT_EQ(gm.estadoJuego, GameManager::estado::ARCADE);
    EXPECT_EQ(gm.level, c.levelAfter);
  }
}

TEST_F(UnusualSaves, WhenNeitherFileCanBeReadBothAreKeptAsideAndTheGameStartsAfresh) {
  const Bytes current{0x00, 0x01, 0x42};
  const Bytes previous{0x00, 0x07};
  WriteFile(dir / "data.bin", current);
  WriteFile(dir / "data.bin.prev", previous);
  GameHarness h(In());
  h.Tick();
  h.gm().WaitForSaves();
  EXPECT_EQ(h.gm().estadoJuego, GameManager::estado::MENU);
  EXPECT_EQ(h.gm().progress().puntosTotales, 0);
  EXPECT_EQ(Names(false), (std::vector<std::string>{"data.bin", "data.bin.damaged-*",
                                                    "data.bin.prev.damaged-*"}));
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".damaged-") == std::string::npos) continue;
    EXPECT_EQ(ReadFile(entry.path()), name.starts_with("data.bin.prev.") ? previous : current)
        << name;
  }
}

}  // namespace
