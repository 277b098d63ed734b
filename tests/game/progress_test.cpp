// The player's progress across starts: the save file written, read, upgraded, set aside when
// damaged, and never lost to a failed write; experience and challenge flags.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/menu_manager.h"
#include "persistence/nrbf_writer.h"
#include "persistence/save_file.h"
#include "persistence/saved_values.h"
#include "support/game_harness.h"

namespace fs = std::filesystem;
using persistence::SaveRecords;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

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
          ("frostingline-starts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  GameHarness::Setup In() const { return {.seed = 3, .language = "English", .remoteConfig = "", .dataDir = dir}; }
  fs::path File() const { return dir / "data.bin"; }
  int Saves(const GameHarness& h, bool ok) const {
    int n = 0;
    for (const auto& line : h.TraceLines()) n += line["event"] == "save" && line["ok"] == ok;
    return n;
  }
  // Records as a build of this key writes them, for files made by hand.
  SaveRecords Records(GameHarness& h, int flags) {
    SaveRecords r;
    r.cimiento = "key";
    persistence::ResetProgress(r, *h.gm().encriptador);
    for (int i = 0; i < flags; ++i) r.retosSuperados.push_back(h.gm().encriptador->EncryptBool(i == 3));
    return r;
  }
  fs::path dir;
};

TEST_F(Starts, TheFirstStartWritesTwelveRecordsOfStartingValues) {
  GameHarness h(In());
  SaveRecords r = Decoded(File());
  auto& e = *h.gm().encriptador;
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
  EXPECT_EQ(Saves(h, true), 2);  // the first start's own save, then start-up's
}

TEST_F(Starts, TheSecondStartFindsWhatTheFirstLeft) {
  {
    GameHarness first(In());
    GameManager& gm = first.gm();
    first.StartPlaying();  // closes the tutorial on the way
    gm.puntos = 300;
    gm.lastLevel = 4;
    gm.SalvarDatos();
    gm.SumarExperiencia(20);
    gm.MarcarRetoSuperado(5);
    gm.SetSoundsMute(true);
    gm.SetCurrentTemaToSave("Mint");
    gm.Pausa();
    gm.MenuPrincipal();
    gm.OptionMenu();
    gm.MenuPrincipal();  // leaving the options screen saves
  }
  GameHarness second(In());
  GameManager& gm = second.gm();
  EXPECT_EQ(gm.puntosTotales, 300);
  EXPECT_EQ(gm.lastLevel, 4);
  EXPECT_FLOAT_EQ(gm.points, 20);
  EXPECT_TRUE(gm.RetoSuperado(5));
  EXPECT_FALSE(gm.RetoSuperado(4));
  EXPECT_TRUE(gm.SoundsMute());
  EXPECT_FALSE(gm.showTutorial);
  EXPECT_EQ(gm.GetCurrentTemaSaved(), "Mint");
  EXPECT_EQ(second.menu().puntosTotales->text, "0300");
  EXPECT_EQ(second.menu().lastLevel->text, "04");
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
    old.puntosGuardados = keyed.gm().encriptador->EncryptInt(777);
    bytes = persistence::save_file::Encode(old).value();
    Bytes emptyList;
    ASSERT_TRUE(persistence::nrbf::WriteStringList(emptyList, {}).ok());
    bytes.resize(bytes.size() - emptyList.size());  // no record 12 at all
  }
  WriteFile(File(), bytes);

  GameHarness h(In());
  EXPECT_EQ(h.gm().puntosTotales, 777);
  SaveRecords now = Decoded(File());
  EXPECT_FLOAT_EQ(now.version, 1.06f);
  ASSERT_EQ(now.retosSuperados.size(), h.data.retos.listaDeRetos.size());
  for (const auto& flag : now.retosSuperados) EXPECT_FALSE(h.gm().encriptador->DecryptBool(flag).value());
}

TEST_F(Starts, FewerFlagsThanChallengesGrowAndMoreAreKept) {
  for (int flags : {10, 14}) {
    {
      GameHarness keyed;
      WriteFile(File(), persistence::save_file::Encode(Records(keyed, flags)).value());
    }
    GameHarness h(In());
    const std::size_t catalogue = h.data.retos.listaDeRetos.size();
    ASSERT_EQ(catalogue, 12u);
    SaveRecords now = Decoded(File());
    EXPECT_EQ(now.retosSuperados.size(), std::max<std::size_t>(catalogue, flags)) << flags;
    EXPECT_TRUE(h.gm().RetoSuperado(3)) << flags;  // old flags keep their values
    EXPECT_FALSE(h.gm().RetoSuperado(11)) << flags;
    fs::remove_all(dir);
  }
}

TEST_F(Starts, ADamagedFileIsSetAsideAndTheGameStartsAfresh) {
  const Bytes garbage{0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x42};
  for (const Bytes& damaged : {garbage, Bytes{}}) {
    WriteFile(File(), damaged);
    GameHarness h(In());
    EXPECT_EQ(h.gm().estadoJuego, GameManager::estado::MENU);
    EXPECT_EQ(h.gm().puntosTotales, 0);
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

TEST_F(Starts, AFileOfAnotherKeyIsSetAsideToo) {
  SaveRecords foreign;
  persistence::ValueEncryptor otherKey("another-key-16ch");
  persistence::ResetProgress(foreign, otherKey);
  WriteFile(File(), persistence::save_file::Encode(foreign).value());
  GameHarness h(In());
  EXPECT_EQ(h.gm().GetCurrentTemaSaved(), "Basic");
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 2);  // the new file and the one set aside
}

TEST_F(Starts, AFailedWriteLeavesTheLastGoodFileAndTheGameGoesOn) {
  { GameHarness first(In()); }
  const Bytes good = ReadFile(File());
  GameHarness h(In());
  fs::create_directories(dir / "data.bin.tmp");  // the temporary file cannot be made
  h.gm().puntos = 900;
  h.gm().SalvarDatos();
  EXPECT_EQ(ReadFile(File()), good);
  EXPECT_EQ(Saves(h, false), 1);
  EXPECT_EQ(h.gm().puntosTotales, 900);  // still in memory for the next save
  fs::remove_all(dir / "data.bin.tmp");
  h.gm().SaveData();
  EXPECT_EQ(h.gm().encriptador->DecryptInt(Decoded(File()).puntosGuardados).value(), 900);
}

TEST(Experience, HundredPointsMakeALevel) {
  struct Case {
    float before, award, after;
    int levels;
  };
  for (Case c : {Case{95, 20, 15, 1}, Case{80, 20, 0, 1}, Case{50, 5, 55, 0}, Case{0, 14, 14, 0}}) {
    GameHarness h;
    GameManager& gm = h.gm();
    gm.points = c.before;
    gm.SumarExperiencia(c.award);
    EXPECT_FLOAT_EQ(gm.points, c.after);
    EXPECT_FLOAT_EQ(gm.encriptador->DecryptFloat(gm.guardado.puntosExperiencia).value(), c.after);
    EXPECT_EQ(gm.encriptador->DecryptInt(gm.guardado.nivelExperiencia).value(), c.levels);
    EXPECT_EQ(gm.nivel, 0);  // the new level counts from the next load
    gm.CargarDatos();
    EXPECT_EQ(gm.nivel, c.levels);
  }
}

TEST(ChallengeFlags, CompletingTwiceKeepsTheStoredText) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.MarcarRetoSuperado(2);
  const std::string stored = gm.guardado.retosSuperados[2];
  gm.MarcarRetoSuperado(2);
  EXPECT_EQ(gm.guardado.retosSuperados[2], stored);
  EXPECT_TRUE(gm.RetoSuperado(2));
}

TEST(Erase, BorrarDatosResetsTheNumbersButNotFlagsSwitchesOrTutorial) {
  GameHarness h;
  GameManager& gm = h.gm();
  gm.puntos = 500;
  gm.SalvarDatos();
  gm.MarcarRetoSuperado(1);
  gm.SetSoundsMute(true);
  gm.showTutorial = false;
  gm.SetCurrentTemaToSave("Mint");
  gm.BorrarDatos();
  EXPECT_EQ(gm.GetPuntosTotales(), 0);
  EXPECT_EQ(gm.GetCurrentTemaSaved(), "Basic");
  EXPECT_TRUE(gm.RetoSuperado(1));
  EXPECT_TRUE(gm.SoundsMute());
  EXPECT_FALSE(gm.showTutorial);
}

}  // namespace

#include "game/panel_experiencia.h"

namespace {

TEST(ExperienceBar, FillsAtItsSpeedAndEndsOnceItReachesTheTarget) {
  GameHarness h;
  engine::GameObject& object = h.scene.CreateObject("Experience Panel");
  auto& image = object.AddComponent<engine::Image>();
  auto& panel = object.AddComponent<PanelExperincia>();
  panel.m_barraExperiencia = &image;
  panel.velocidad = 60;  // one point a frame
  h.Tick();  // a frame has passed, so the first step has a frame time

  engine::RoutineHandle fill = panel.StartRoutine(panel.MostrarExperiencia(10, 13));
  EXPECT_NEAR(image.fillAmount, 0.11f, 1e-5);  // the first step runs at once
  h.Tick();
  EXPECT_NEAR(image.fillAmount, 0.12f, 1e-5);
  h.Tick(3);
  EXPECT_GE(image.fillAmount, 0.13f - 1e-5);
  EXPECT_LT(image.fillAmount, 0.14f + 1e-5);
  EXPECT_FALSE(fill.IsRunning());

  engine::RoutineHandle same = panel.StartRoutine(panel.MostrarExperiencia(40, 40));
  EXPECT_FLOAT_EQ(image.fillAmount, 0.4f);
  EXPECT_FALSE(same.IsRunning());
}

}  // namespace
