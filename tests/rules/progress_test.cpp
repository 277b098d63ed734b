// The player's progress without a scene: saves loaded from the fixture files, runs credited,
// experience and player levels, challenge flags, a save written and read back, and a damaged or
// unwritable file that loses nothing.
#include "rules/progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "persistence/save_file.h"
#include "persistence/saved_values.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kMax = std::numeric_limits<int>::max();
constexpr std::size_t kChallenges = 12;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Every report, as one line each.
class Reports : public ProgressListener {
 public:
  void Saving() override { lines.push_back("save"); }
  void SaveFailed(const std::string& why) override { lines.push_back("failed: " + why); }
  void SaveDamaged(const std::string& reason, const std::string& movedTo, bool kept) override {
    lines.push_back(std::string(kept ? "copied: " : "moved: ") + reason);
    asideTo.push_back(movedTo);
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  std::vector<std::string> lines;
  std::vector<std::string> asideTo;
};

class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    dir =
        fs::temp_directory_path() / ("frostingline-progress-" + std::to_string(getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    previousSink = engine::SetLogSink([this](std::string_view line) { logs.emplace_back(line); });
  }
  void TearDown() override {
    engine::SetLogSink(previousSink);
    fs::remove_all(dir);
  }

  Progress Make(std::size_t challenges = kChallenges) {
    return Progress({.encryptor = encryptor,
                     .dataFolder = dir.string(),
                     .challenges = challenges,
                     .pointsPerLevel = 100,
                     .version = 1.06f,
                     .random = random,
                     .deviceId = "test-device",
                     .listener = &reports});
  }
  fs::path File() const { return dir / "data.bin"; }
  persistence::SaveRecords Written() const {
    auto decoded = persistence::save_file::Decode(ReadFile(File()));
    EXPECT_TRUE(decoded.ok()) << decoded.error();
    return decoded.ok() ? decoded->records : persistence::SaveRecords{};
  }
  std::vector<fs::path> SetAside() const {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos)
        aside.push_back(entry.path());
    return aside;
  }
  // The flags that read true, by position.
  static std::vector<int> Done(const Progress& p) {
    std::vector<int> done;
    for (std::size_t i = 0; i < p.guardado.retosSuperados.size(); ++i)
      if (p.RetoSuperado(static_cast<int>(i))) done.push_back(static_cast<int>(i));
    return done;
  }

  const persistence::ValueEncryptor encryptor;
  engine::Random random{5};
  Reports reports;
  std::vector<std::string> logs;
  engine::LogSink previousSink;
  fs::path dir;
};

TEST_F(ProgressTest, ASaveFromTheFixturesLoadsWithWhatCanBeUsed) {
  enum class Aside { None, Copied, Moved };
  const struct {
    const char* file;
    bool loaded;
    int total, level, playerLevel;
    std::vector<int> done;
    std::size_t flags;  // as read, before start-up grows them
    const char* theme;
    int background;
    float version;
    Aside aside;
  } cases[] = {
      {"valid-first-start.bin", true, 0, 0, 0, {}, 12, "Basic", 0, 1.06f, Aside::None},
      {"valid-three-completed.bin", true, 0, 0, 0, {0, 1, 2}, 12, "Basic", 0, 1.06f, Aside::None},
      {"valid-no-challenges.bin", true, 0, 0, 0, {}, 0, "Basic", 0, 1.06f, Aside::None},
      {"valid-version-1.04.bin", true, 0, 0, 0, {}, 12, "Basic", 0, 1.06f, Aside::None},
      {"valid-at-the-integer-limit.bin",
       true,
       kMax,
       kMax,
       kMax,
       {0, 1, 2},
       12,
       "Basic",
       0,
       1.06f,
       Aside::None},
      {"valid-negative-total-and-level.bin",
       true,
       0,
       0,
       0,
       {0, 1, 2},
       12,
       "Basic",
       0,
       1.06f,
       Aside::None},
      // The looks are kept as stored: the theme and background managers judge them.
      {"valid-unknown-theme.bin", true, 0, 0, 0, {0, 1, 2}, 12, "Licorice", 0, 1.06f, Aside::None},
      {"valid-background-9.bin", true, 0, 0, 0, {0, 1, 2}, 12, "Basic", 9, 1.06f, Aside::None},
      {"damaged-trailing-byte.bin", true, 0, 0, 0, {}, 12, "Basic", 0, 1.06f, Aside::Copied},
      {"damaged-record-12.bin", true, 0, 0, 0, {}, 0, "Basic", 0, 1.06f, Aside::Copied},
      {"damaged-empty.bin", false, 0, 0, 0, {}, 12, "Basic", 0, 1.06f, Aside::Moved},
      {"damaged-truncated-in-record-3.bin",
       false,
       0,
       0,
       0,
       {},
       12,
       "Basic",
       0,
       1.06f,
       Aside::Moved},
      {"damaged-record-type.bin", false, 0, 0, 0, {}, 12, "Basic", 0, 1.06f, Aside::Moved},
  };
  const fs::path fixtures = FROSTING_SAVE_CORPUS_DIR;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(dir);
    fs::create_directories(dir);
    reports.lines.clear();
    logs.clear();
    const Bytes fixture = ReadFile(fixtures / c.file);
    WriteFile(File(), fixture);

    Progress p = Make();
    EXPECT_EQ(p.LoadData(), c.loaded);
    p.CargarDatos();
    EXPECT_EQ(p.puntosTotales, c.total);
    EXPECT_EQ(p.lastLevel, c.level);
    EXPECT_EQ(p.nivel, c.playerLevel);
    EXPECT_EQ(p.points, 0);
    EXPECT_EQ(p.guardado.retosSuperados.size(), c.flags);
    EXPECT_EQ(Done(p), c.done);
    EXPECT_EQ(p.GetCurrentTemaSaved(), c.theme);
    EXPECT_EQ(p.GetCurrentFondoSaved(), c.background);
    EXPECT_FLOAT_EQ(p.version, c.version);
    EXPECT_FALSE(p.soundsMute);
    EXPECT_FALSE(p.musicMute);
    EXPECT_TRUE(p.showTutorial);

    // Nothing is lost: a damaged file is kept aside byte for byte, with the reason reported.
    const std::vector<fs::path> aside = SetAside();
    ASSERT_EQ(aside.size(), c.aside == Aside::None ? 0u : 1u);
    if (c.aside != Aside::None) {
      EXPECT_EQ(ReadFile(aside[0]), fixture);
      ASSERT_FALSE(reports.lines.empty());
      const std::string& line = reports.lines.front();
      EXPECT_TRUE(line.starts_with(c.aside == Aside::Copied ? "copied: " : "moved: ")) << line;
      EXPECT_GT(line.size(), std::string("copied: ").size()) << "a reason is given";
      EXPECT_EQ(reports.asideTo.back(), aside[0].string());
      // The log says which file, why, where it went and whether it is used.
      ASSERT_FALSE(logs.empty());
      const std::string expected = "[save] damaged save file " + File().string() + " (";
      EXPECT_TRUE(logs.front().starts_with(expected)) << logs.front();
      EXPECT_NE(logs.front().find(aside[0].string()), std::string::npos) << logs.front();
      EXPECT_TRUE(logs.front().ends_with(c.aside == Aside::Copied ? "; keeping what could be read"
                                                                  : "; not used"))
          << logs.front();
    }
    // A first start writes its own save at once; a file read waits for start-up's.
    EXPECT_EQ(reports.Count("save"), c.loaded ? 0 : 1);
    if (!c.loaded) {
      p.WaitForSaves();
      EXPECT_EQ(Written(), p.guardado);
    }
    reports.asideTo.clear();
  }
}

// Values another build's key wrote read as nothing sound: the file is moved aside whole and the
// progress starts afresh rather than from values that decrypt to noise.
TEST_F(ProgressTest, AFileOfAnotherKeyIsMovedAsideAndNotUsed) {
  const persistence::ValueEncryptor otherKey("another-key-16ch");
  persistence::SaveRecords foreign;
  persistence::ResetProgress(foreign, otherKey);
  foreign.puntosGuardados = otherKey.EncryptInt(500);
  const Bytes file = persistence::save_file::Encode(foreign).value();
  WriteFile(File(), file);
  Progress p = Make();
  EXPECT_FALSE(p.LoadData());
  p.CargarDatos();
  EXPECT_EQ(p.puntosTotales, 0);
  EXPECT_EQ(p.GetCurrentTemaSaved(), "Basic");
  ASSERT_EQ(SetAside().size(), 1u);
  EXPECT_EQ(ReadFile(SetAside()[0]), file);
  ASSERT_FALSE(reports.lines.empty());
  EXPECT_TRUE(reports.lines.front().starts_with("moved: ")) << reports.lines.front();
}

TEST_F(ProgressTest, AFirstStartWritesStartingValuesWithAKeyFromTheSeed) {
  std::string keys[2];
  for (std::string& key : keys) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    random.Seed(9);
    Progress p = Make();
    ASSERT_FALSE(p.LoadData());
    p.WaitForSaves();
    const persistence::SaveRecords r = Written();
    EXPECT_EQ(r, p.guardado);
    EXPECT_FLOAT_EQ(r.version, 1.06f);
    ASSERT_EQ(r.retosSuperados.size(), kChallenges);
    EXPECT_EQ(Done(p), std::vector<int>{});
    EXPECT_EQ(encryptor.DecryptText(r.temaGuardado).value(), "Basic");
    key = r.cimiento;
  }
  EXPECT_FALSE(keys[0].empty());
  EXPECT_EQ(keys[0], keys[1]);
}

TEST_F(ProgressTest, ARunIsCreditedOnlyAboveTheTotalAndTheStoredFormsFollowAtTheSave) {
  Progress p = Make();
  p.LoadData();
  p.CargarDatos();
  const struct { int score, total; } runs[] = {{300, 300}, {120, 300}, {301, 301}, {kMax, kMax}};
  for (const auto& run : runs) {
    p.CreditRun(run.score);
    EXPECT_EQ(p.puntosTotales, run.total);
  }
  EXPECT_EQ(p.GetPuntosTotales(), 0);  // stored only by the save
  p.StageWon();
  p.StageWon();
  EXPECT_EQ(p.lastLevel, 2);
  EXPECT_EQ(p.GetMaxLevel(), 0);
  p.SalvarDatos();
  EXPECT_EQ(p.GetPuntosTotales(), kMax);
  EXPECT_EQ(p.GetMaxLevel(), 2);
  p.WaitForSaves();
  EXPECT_EQ(encryptor.DecryptInt(Written().puntosGuardados).value(), kMax);

  // A lost stage stores the highest stage alone.
  p.lastLevel = kMax;
  p.StageWon();  // saturates: a tampered save can start at the limit
  p.puntosTotales = 5;
  p.SaveBestStage();
  EXPECT_EQ(p.GetMaxLevel(), kMax);
  EXPECT_EQ(p.GetPuntosTotales(), kMax);
}

TEST_F(ProgressTest, HundredPointsMakeAPlayerLevel) {
  struct Case {
    float before, award, after;
    int levels;
  };
  for (Case c : {Case{95, 20, 15, 1}, Case{80, 20, 0, 1}, Case{50, 5, 55, 0}, Case{0, 14, 14, 0}}) {
    SCOPED_TRACE(c.before);
    Progress p = Make();
    p.LoadData();
    p.CargarDatos();
    p.points = c.before;
    p.SumarExperiencia(c.award);
    EXPECT_FLOAT_EQ(p.points, c.after);
    EXPECT_FLOAT_EQ(encryptor.DecryptFloat(p.guardado.puntosExperiencia).value(), c.after);
    EXPECT_EQ(encryptor.DecryptInt(p.guardado.nivelExperiencia).value(), c.levels);
    EXPECT_EQ(p.nivel, 0);  // the new level counts from the next load
    p.CargarDatos();
    EXPECT_EQ(p.nivel, c.levels);
  }
}

// Experience the game never writes (an edited or damaged file) counts as 0: NaN froze the player
// level and infinity raised it at every run.
TEST_F(ProgressTest, StoredExperienceOutsideItsRangeCountsAsZero) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float stored, loaded;
  };
  for (Case c :
       {Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{kInf, 0}, Case{-kInf, 0},
        Case{-3, 0}, Case{100, 0}, Case{1e30f, 0}, Case{0, 0}, Case{99.5f, 99.5f}, Case{42, 42}}) {
    SCOPED_TRACE(c.stored);
    Progress p = Make();
    p.LoadData();
    encryptor.EncryptFloat(c.stored, p.guardado.puntosExperiencia);
    p.CargarDatos();
    EXPECT_FLOAT_EQ(p.points, c.loaded);
    for (int run = 0; run < 3; ++run) {
      p.SumarExperiencia(5);  // three lost runs
      p.CargarDatos();        // as the next run's setup loads
    }
    const float after = c.loaded + 15;
    EXPECT_FLOAT_EQ(p.points, after >= 100 ? after - 100 : after);
    EXPECT_EQ(p.nivel, after >= 100 ? 1 : 0);
  }
}

TEST_F(ProgressTest, ThePlayerLevelStopsAtTheIntegerLimit) {
  Progress p = Make();
  p.LoadData();
  encryptor.EncryptInt(kMax, p.guardado.nivelExperiencia);
  p.SubirNivel();
  p.CargarDatos();
  EXPECT_EQ(p.nivel, kMax);
}

TEST_F(ProgressTest, FlagsGrowToTheCatalogueOnceAndMoreAreKept) {
  const struct {
    std::size_t stored;
    std::size_t after;
    int saves;
  } cases[] = {{0, 12, 1}, {10, 12, 1}, {12, 12, 0}, {14, 14, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Progress p = Make();
    p.LoadData();
    p.guardado.retosSuperados.clear();
    for (std::size_t i = 0; i < c.stored; ++i)
      p.guardado.retosSuperados.push_back(encryptor.EncryptBool(i == 3));
    reports.lines.clear();
    p.ActualizarRetos();
    p.ActualizarRetos();
    EXPECT_EQ(p.guardado.retosSuperados.size(), c.after);
    EXPECT_EQ(reports.Count("save"), c.saves);
    EXPECT_EQ(p.RetoSuperado(3), c.stored > 3);  // old flags keep their values
    EXPECT_FALSE(p.RetoSuperado(11));
    p.InicializarRetos();  // a file from before the flags: all start false, one a challenge
    EXPECT_EQ(p.guardado.retosSuperados.size(), kChallenges);
    EXPECT_EQ(Done(p), std::vector<int>{});
  }
}

TEST_F(ProgressTest, CompletingAChallengeTwiceKeepsTheStoredText) {
  Progress p = Make();
  p.LoadData();
  p.MarcarRetoSuperado(2);
  const std::string stored = p.guardado.retosSuperados[2];
  p.MarcarRetoSuperado(2);
  EXPECT_EQ(p.guardado.retosSuperados[2], stored);
  EXPECT_EQ(Done(p), std::vector<int>{2});
  EXPECT_THROW(p.MarcarRetoSuperado(static_cast<int>(kChallenges)), std::out_of_range);
}

TEST_F(ProgressTest, WhatIsSavedIsReadBackByTheNextStart) {
  {
    Progress p = Make();
    p.LoadData();
    p.CargarDatos();
    p.CreditRun(450);
    p.StageWon();
    p.SumarExperiencia(30);
    p.MarcarRetoSuperado(5);
    p.soundsMute = true;
    p.showTutorial = false;
    p.SetCurrentFondoToSave(2);
    p.SetCurrentTemaToSave("Mint");  // writes, the background with it
    p.SalvarDatos();
    p.WaitForSaves();
    // The file is the records as they stand, in the format a build of any version reads.
    EXPECT_EQ(ReadFile(File()), persistence::save_file::Encode(p.guardado).value());
  }
  reports.lines.clear();
  Progress next = Make();
  ASSERT_TRUE(next.LoadData());
  next.CargarDatos();
  EXPECT_EQ(next.puntosTotales, 450);
  EXPECT_EQ(next.lastLevel, 1);
  EXPECT_FLOAT_EQ(next.points, 30);
  EXPECT_EQ(Done(next), std::vector<int>{5});
  EXPECT_TRUE(next.soundsMute);
  EXPECT_FALSE(next.musicMute);
  EXPECT_FALSE(next.showTutorial);
  EXPECT_EQ(next.GetCurrentTemaSaved(), "Mint");
  EXPECT_EQ(next.GetCurrentFondoSaved(), 2);
  EXPECT_EQ(reports.lines, std::vector<std::string>{});
}

TEST_F(ProgressTest, WhenTheCurrentFileCannotBeReadThePreviousOneIsUsed) {
  {
    Progress p = Make();
    p.LoadData();
    p.WaitForSaves();  // else the next save may take the first start's place
    p.CreditRun(80);
    p.SalvarDatos();  // data.bin.prev: the first start's; data.bin: this one
    p.WaitForSaves();
  }
  const Bytes previous = ReadFile(persistence::save_file::PreviousPath(File()));
  const Bytes unreadable{0x00, 0x01, 0x42};
  WriteFile(File(), unreadable);
  Progress p = Make();
  ASSERT_TRUE(p.LoadData());
  p.CargarDatos();
  EXPECT_EQ(p.puntosTotales, 0);  // the previous file's
  ASSERT_EQ(SetAside().size(), 1u);
  EXPECT_EQ(ReadFile(SetAside()[0]), unreadable);
  EXPECT_EQ(ReadFile(persistence::save_file::PreviousPath(File())), previous);
}

TEST_F(ProgressTest, AFailedWriteIsReportedOnceAndTheNextSaveCarriesTheProgress) {
  Progress p = Make();
  p.LoadData();
  p.WaitForSaves();
  const Bytes good = ReadFile(File());
  fs::create_directories(dir / "data.bin.tmp");  // the temporary file cannot be made
  p.CreditRun(900);
  p.SalvarDatos();
  p.WaitForSaves();
  EXPECT_EQ(ReadFile(File()), good);
  int failures = 0;
  for (const std::string& line : reports.lines) failures += line.starts_with("failed: ");
  EXPECT_EQ(failures, 1);
  fs::remove_all(dir / "data.bin.tmp");
  p.SaveData();
  p.WaitForSaves();
  p.ReportSaveFailures();
  failures = 0;
  for (const std::string& line : reports.lines) failures += line.starts_with("failed: ");
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(encryptor.DecryptInt(Written().puntosGuardados).value(), 900);
}

}  // namespace
