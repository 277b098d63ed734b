#include "app/run_replay.h"

#include "app/belt_aim.h"
#include "app/scene_builder.h"
#include "engine/frame/frame_loop.h"
#include "game/game_manager.h"
#include "playfield/cake_collector.h"
#include "playfield/object_pool.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

std::string FrameText(std::int64_t frame) { return "frame " + std::to_string(frame); }

std::string FirstTapDifference(const std::vector<std::int64_t>& claimed,
                               const std::vector<std::int64_t>& replayed) {
  for (std::size_t i = 0; i < claimed.size(); ++i) {
    if (i >= replayed.size() || replayed[i] != claimed[i])
      return "the tap at " + FrameText(claimed[i]) + " was not taken";
  }
  return "a tap at " + FrameText(replayed[claimed.size()]) + " that the record lacks";
}

}  // namespace

std::string FirstDifference(const RunRecord& claimed, const RunRecord& replayed) {
  if (claimed.direction != replayed.direction) return "the belt runs the other way";
  if (claimed.taps != replayed.taps) return FirstTapDifference(claimed.taps, replayed.taps);
  if (claimed.commands != replayed.commands) return "the commands were not taken as recorded";
  const RunResult& c = claimed.result;
  const RunResult& r = replayed.result;
  if (c.result != r.result) return "the run ended in " + r.result + ", not " + c.result;
  if (c.frames != r.frames)
    return "the run ended at " + FrameText(r.frames) + ", not " + FrameText(c.frames);
  if (c.points != r.points)
    return "the run won " + std::to_string(r.points) + " points, not " + std::to_string(c.points);
  if (c.creamLeft != r.creamLeft) return "the cream left differs";
  if (c.grade != r.grade) return "the grade differs";
  if (!(claimed == replayed)) return "the run's setup differs";
  return {};
}

RunReplay::RunReplay(DesignerData& data, const engine::TextResources& resources, Trace* trace)
    : data_(data), recorder_([this](const RunRecord& r) { replayed_ = r; }) {
  scene_.application().persistentDataPath = dir_.path.string();
  SceneSettings settings;
  settings.trace = trace;
  game_ = BuildScene(scene_, data, resources, settings);
  game_.gameManager->RecordRunsWith(&recorder_);
  recorder_.SetSeedSource([this] { return std::optional<RunSeed>(seed_); });
  engine::Tick(scene_, kFrame);
}

// What a scene cannot even be set up with.
std::optional<std::string> RunReplay::Unplayable(const RunRecord& record) const {
  const GameManager& gm = *game_.gameManager;
  if (record.challenge && static_cast<std::size_t>(record.stage) >= data_.retos.listaDeRetos.size())
    return "no such challenge";
  const RemoteRanges& ranges = gm.Tuning().remoteRanges;
  const RunTuning& t = record.tuning;
  if (!ranges.remoteSpeed.Contains(t.remoteSpeed) ||
      !ranges.remoteColliderSize.Contains(t.remoteColliderSize) ||
      !ranges.remoteFakeProbMax.Contains(t.remoteFakeProbMax) ||
      !ranges.remoteSpecialProbMax.Contains(t.remoteSpecialProbMax))
    return "tuning out of range";
  return std::nullopt;
}

// The saved progress, the tuning and the belt the record's run started from.
void RunReplay::SetUp(const RunRecord& record) {
  GameManager& gm = *game_.gameManager;
  gm.progress().encriptador.EncryptInt(record.total, gm.progress().guardado.puntosGuardados);
  if (!record.challenge)
    gm.progress().encriptador.EncryptInt(record.stage, gm.progress().guardado.nivelesGuardados);
  gm.progress().encriptador.EncryptInt(record.playerLevel, gm.progress().guardado.nivelExperiencia);
  gm.progress().encriptador.EncryptFloat(record.experience,
                                         gm.progress().guardado.puntosExperiencia);
  gm.level = record.level;
  gm.progress().showTutorial = record.tutorial;
  gm.remoteSpeed = record.tuning.remoteSpeed;
  gm.remoteColliderSize = record.tuning.remoteColliderSize;
  gm.remoteFakeProbMax = record.tuning.remoteFakeProbMax;
  gm.remoteSpecialProbMax = record.tuning.remoteSpecialProbMax;
  gm.showNext = record.tuning.showNext;
  gm.direccion = static_cast<float>(record.direction);
  game_.cakeCollector->Cambiar();
  game_.cakePull->Cambiar();
  seed_ = {record.seed, record.ticket};
}

// Frame by frame to the claimed end: each tap and command goes in where the player's did.
void RunReplay::Play(const RunRecord& record) {
  GameManager& gm = *game_.gameManager;
  scene_.Post([&gm, &record] { gm.IniciarPartida(record.challenge, record.stage); });
  const engine::Vec2 tap = PlayFieldTap(scene_.application().screenSize);
  std::size_t nextTap = 0;
  std::size_t nextCommand = 0;
  for (std::int64_t frame = 0; !replayed_ && frame <= record.result.frames; ++frame) {
    if (nextTap < record.taps.size() && record.taps[nextTap] == frame) {
      scene_.input().QueuePointerDown(tap);
      ++nextTap;
    }
    for (; nextCommand < record.commands.size() && record.commands[nextCommand].frame == frame;
         ++nextCommand) {
      switch (record.commands[nextCommand].command) {
        case RunCommand::Pause:
          scene_.Post([&gm] { gm.Pausa(); });
          break;
        case RunCommand::Tutorial:
          scene_.Post([&gm] { gm.CerrarTutorial(); });
          break;
        case RunCommand::Back:
          scene_.input().QueueCancel();
          break;
      }
    }
    engine::Tick(scene_, kFrame);
  }
}

RunReplay::Outcome RunReplay::Replay(const RunRecord& record) {
  if (std::optional<std::string> why = Unplayable(record)) return {false, *why, std::nullopt};
  replayed_.reset();
  SetUp(record);
  Play(record);
  if (!replayed_) {
    // A run still going at its claimed end: the first tap it did not take says why, if one did.
    const std::optional<RunRecord>& going = recorder_.current();
    for (std::size_t i = 0; going && i < record.taps.size(); ++i) {
      if (i >= going->taps.size() || going->taps[i] != record.taps[i])
        return {false, FirstTapDifference(record.taps, going->taps), std::nullopt};
    }
    return {false, "the run does not end where the record says", std::nullopt};
  }
  std::string why = FirstDifference(record, *replayed_);
  return {why.empty(), why, replayed_};
}
