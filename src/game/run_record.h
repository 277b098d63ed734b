// A run as it was played: what it started from, every tap and command by frame, and the result
// the player saw. One JSON object a line in a record file (--record) and in the server's batch,
// so that a run can be played again anywhere and come out the same.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// Raised whenever a change of the code or of the designer data makes an old record play out
// differently: a record of another rules version is refused rather than replayed wrongly.
inline constexpr int kRulesVersion = 1;

// The remote tuning in force during the run.
struct RunTuning {
  float remoteSpeed = 0;
  float remoteColliderSize = 0;
  int remoteFakeProbMax = 0;
  int remoteSpecialProbMax = 0;
  bool showNext = false;
  bool operator==(const RunTuning&) const = default;
};

// The player's actions besides taps that change how a run plays out.
enum class RunCommand {
  Pause,     // the pause command (the pause or resume button, a lost focus)
  Tutorial,  // the tutorial's close button
  Back,      // the back button, whatever it did in the run
};

struct RunStep {
  std::int64_t frame = 0;
  RunCommand command = RunCommand::Pause;
  bool operator==(const RunStep&) const = default;
};

struct RunResult {
  std::string result;  // "level_done" or "game_over"
  int points = 0;      // the score the run won (a fake cake may make it negative)
  int creamLeft = 0;
  int grade = -1;           // level done only: 0, 1 or 2
  std::int64_t frames = 0;  // the frame of the run's end
  bool operator==(const RunResult&) const = default;
};

struct RunRecord {
  static constexpr int kFormat = 1;
  // The longest run a record may hold, pauses included (an hour of frames), and the most taps
  // and commands: far beyond any run the time limits allow, small enough to replay in a blink.
  static constexpr std::int64_t kMaxFrames = 60 * 60 * 60;
  static constexpr std::size_t kMaxTaps = 4000;
  static constexpr std::size_t kMaxCommands = 400;
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;

  int format = kFormat;
  int rules = kRulesVersion;
  bool challenge = false;
  int stage = 0;      // the level, or the challenge's position in the catalogue
  int level = 0;      // the level the play field plays (in a challenge, the last level's)
  int direction = 1;  // of the belt, +1 or -1
  int playerLevel = 0;
  float experience = 0;
  int total = 0;          // the total score the run started from
  bool tutorial = false;  // the tutorial was shown before the count-down
  RunTuning tuning;
  std::uint64_t seed = 0;          // of the run's randomness
  std::string ticket;              // the server's, for a seed it handed out; empty offline
  std::vector<std::int64_t> taps;  // frames, counted from the run's start
  std::vector<RunStep> commands;   // in frame order
  RunResult result;

  bool operator==(const RunRecord&) const = default;
};

nlohmann::ordered_json ToJson(const RunRecord& record);
std::string ToLine(const RunRecord& record);  // one line, no newline
// Reads a record; on failure `error` says what is wrong, in a few words.
std::optional<RunRecord> RunRecordFromJson(const nlohmann::json& json, std::string& error);
std::optional<RunRecord> RunRecordFromLine(const std::string& line, std::string& error);
const char* CommandName(RunCommand command);
std::string SeedText(std::uint64_t seed);  // as a record holds it: hex digits, lower case
