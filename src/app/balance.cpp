#include "app/balance.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/balance_player.h"
#include "app/scene_builder.h"
#include "app/scratch_dir.h"
#include "app/worker_processes.h"
#include "engine/core/scene.h"
#include "engine/frame/frame_loop.h"
#include "game/game_manager.h"
#include "playfield/dispensador.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// A player earns about 13 experience points a stage and 100 make a player level, which sets the
// chance of special cakes. Challenges are open from the first start: a new player's level.
constexpr int kStagesPerPlayerLevel = 8;

struct RunKey {
  bool challenge = false;
  int index = 0;  // the stage, or the challenge's position in the catalogue
  std::size_t skill = 0;
};

std::vector<RunKey> Keys(const BalanceSetup& setup) {
  std::vector<RunKey> keys;
  auto add = [&](bool challenge, int index) {
    for (std::size_t s = 0; s < setup.skills.size(); ++s) keys.push_back({challenge, index, s});
  };
  for (int stage = setup.firstStage; stage <= setup.lastStage; ++stage) add(false, stage);
  for (int position : setup.challenges) add(true, position);
  return keys;
}

// splitmix64: nearby keys get unrelated seeds.
std::uint64_t SeedOf(std::uint64_t seed, const RunKey& key) {
  std::uint64_t x = seed ^ (std::uint64_t{key.challenge} << 48) ^
                    (static_cast<std::uint64_t>(key.index) << 16) ^ key.skill;
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

BalancePlay PlayOnce(const GameScene& game, engine::Scene& scene, BalancePlayer& player,
                     const RunKey& key, BalanceBatch& batch) {
  GameManager& gm = *game.gameManager;
  Dispensador& dispensador = *game.dispensador;
  // Run setup reads the stage and the player level from the saved values.
  gm.progress().encriptador.EncryptInt(key.challenge ? 0 : key.index,
                                       gm.progress().guardado.nivelesGuardados);
  gm.progress().encriptador.EncryptInt(key.challenge ? 0 : key.index / kStagesPerPlayerLevel,
                                       gm.progress().guardado.nivelExperiencia);
  gm.progress().showTutorial = false;
  gm.IniciarPartida(key.challenge, key.challenge ? key.index : 0);
  const RunRules& rules = gm.rules;
  batch.timeLimit = rules.TimeLeft();
  batch.goal = rules.GoalLeft();
  batch.speed = gm.cakeSpeed;
  while (gm.estadoJuego == GameManager::estado::ARCADE) {
    player.BeforeFrame(scene);
    engine::Tick(scene, kFrame);
  }
  batch.cream = dispensador.creamAmount;
  BalancePlay play;
  play.passed = gm.estadoJuego == GameManager::estado::LEVELDONE;
  play.outOfCream = !play.passed && rules.Cream() <= 0;
  play.timeUsed = batch.timeLimit - std::max(rules.TimeLeft(), 0.0f);
  play.creamLeft = dispensador.currentCreamAmount;
  // The run end has graded the run already; asking again changes only the praise on screen (and
  // takes a draw of the scene's randomness, which the plays after this one start from).
  play.grade = play.passed ? dispensador.Result() : -1;
  return play;
}

BalanceBatch PlayBatch(DesignerData& data, const engine::TextResources& resources,
                       const BalanceSetup& setup, const RunKey& key) {
  BalanceBatch batch;
  batch.challenge = key.challenge;
  batch.skill = setup.skills[key.skill];
  const std::uint64_t seed = SeedOf(setup.seed, key);
  ScratchDir dir("balance");
  engine::Scene scene(seed);
  scene.application().persistentDataPath = dir.path.string();
  GameScene game = BuildScene(scene, data, resources, SceneSettings{});
  engine::Tick(scene, kFrame);
  batch.number = key.challenge ? data.retos.GetReto(key.index).ShownNumber() : key.index;
  BalancePlayer player(game, data, seed ^ 0x5eed, batch.skill);
  for (int i = 0; i < setup.plays; ++i)
    batch.plays.push_back(PlayOnce(game, scene, player, key, batch));
  return batch;
}

// A batch travels from a worker as text: its run's numbers, then one line a play.
std::string Written(const BalanceBatch& b) {
  std::ostringstream out;
  out.precision(9);
  out << b.challenge << ' ' << b.number << ' ' << b.skill << ' ' << b.timeLimit << ' ' << b.goal
      << ' ' << b.cream << ' ' << b.speed << ' ' << b.plays.size() << '\n';
  for (const BalancePlay& p : b.plays) {
    out << p.passed << ' ' << p.outOfCream << ' ' << p.timeUsed << ' ' << p.creamLeft << ' '
        << p.grade << '\n';
  }
  return out.str();
}

BalanceBatch Read(const std::string& text) {
  std::istringstream in(text);
  BalanceBatch b;
  std::size_t plays = 0;
  in >> b.challenge >> b.number >> b.skill >> b.timeLimit >> b.goal >> b.cream >> b.speed >> plays;
  b.plays.resize(plays);
  for (BalancePlay& p : b.plays)
    in >> p.passed >> p.outOfCream >> p.timeUsed >> p.creamLeft >> p.grade;
  if (!in) throw std::runtime_error("a worker's results cannot be read");
  return b;
}

}  // namespace

std::vector<BalanceBatch> RunBalance(DesignerData& data, const engine::TextResources& resources,
                                     const BalanceSetup& setup) {
  const std::vector<RunKey> keys = Keys(setup);
  std::vector<std::string> texts =
      RunInWorkers(static_cast<int>(keys.size()), setup.jobs, [&](int i) {
        return Written(PlayBatch(data, resources, setup, keys[static_cast<std::size_t>(i)]));
      });
  std::vector<BalanceBatch> batches;
  for (const std::string& text : texts) batches.push_back(Read(text));
  return batches;
}
