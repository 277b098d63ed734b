// Run records as text: a record survives its own line, and a damaged or hostile line is refused
// with a reason rather than half read.
#include "game/run_record.h"

#include <gtest/gtest.h>

namespace {

RunRecord Sample() {
  RunRecord r;
  r.challenge = true;
  r.stage = 3;
  r.level = 7;
  r.direction = -1;
  r.playerLevel = 2;
  r.experience = 37.3333321f;
  r.total = 1234;
  r.tutorial = true;
  r.tuning = {0.1f, 0.79f, 100, 101, true};
  r.seed = 0xfedcba9876543210ULL;
  r.ticket = "t-1";
  r.taps = {70, 95, 130};
  r.commands = {{80, RunCommand::Pause}, {200, RunCommand::Pause}, {210, RunCommand::Back}};
  r.result = {"level_done", 85, 4, 2, 640};
  return r;
}

TEST(RunRecord, ALineReadsBackAsTheSameRecord) {
  const RunRecord r = Sample();
  std::string error;
  std::optional<RunRecord> back = RunRecordFromLine(ToLine(r), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, r);
  EXPECT_EQ(ToLine(r).find('\n'), std::string::npos);
}

TEST(RunRecord, DamagedLinesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::ordered_json&)> doctor;
    const char* reason;
  };
  const Case cases[] = {
      {"another format", [](auto& j) { j["format"] = 2; }, "unknown format version"},
      {"another rules version", [](auto& j) { j["rules"] = kRulesVersion + 1; },
       "unknown rules version"},
      {"no seed", [](auto& j) { j.erase("seed"); }, "no seed"},
      {"a seed of 17 digits", [](auto& j) { j["seed"] = "1fedcba9876543210"; },
       "seed is not a short text"},
      {"a seed that is no number", [](auto& j) { j["seed"] = "12g4"; },
       "seed is not 1 to 16 hex digits"},
      {"taps out of order",
       [](auto& j) {
         j["taps"] = {90, 80};
       },
       "taps are not frames in rising order"},
      {"two taps in a frame",
       [](auto& j) {
         j["taps"] = {90, 90};
       },
       "taps are not frames in rising order"},
      {"a tap after the end", [](auto& j) { j["taps"].push_back(641); },
       "a tap or command after the run's end"},
      {"a command after the end",
       [](auto& j) {
         j["commands"].push_back({700, "pause"});
       },
       "a tap or command after the run's end"},
      {"an unknown command",
       [](auto& j) {
         j["commands"] = {{100, "win"}};
       },
       "unknown command"},
      {"too many taps",
       [](auto& j) {
         j["taps"] = nlohmann::ordered_json::array();
         for (int f = 0; f <= 4000; ++f) j["taps"].push_back(f);
       },
       "taps is not a list of at most 4000 frames"},
      {"a run longer than an hour", [](auto& j) { j["result"]["frames"] = 60 * 60 * 60 + 1; },
       "frames is out of range"},
      {"a negative total", [](auto& j) { j["total"] = -5; }, "total is out of range"},
      {"a grade of 3", [](auto& j) { j["result"]["grade"] = 3; }, "grade is out of range"},
      {"an unknown result", [](auto& j) { j["result"]["result"] = "won"; },
       "result is neither level_done nor game_over"},
      {"points as text", [](auto& j) { j["result"]["points"] = "85"; },
       "points is not a whole number"},
      {"an infinite tuning", [](auto& j) { j["tuning"]["remoteSpeed"] = 1e300; },
       "remoteSpeed is out of range"},
      {"a level run on another level",
       [](auto& j) {
         j["mode"] = "level";
         j["stage"] = 8;
       },
       "a level run's level is not its stage"},
      {"no direction", [](auto& j) { j["direction"] = 0; }, "direction is neither +1 nor -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::ordered_json j = ToJson(Sample());
    c.doctor(j);
    std::string error;
    EXPECT_FALSE(RunRecordFromLine(j.dump(), error));
    EXPECT_EQ(error, c.reason);
  }
}

TEST(RunRecord, TextThatIsNoRecordIsRefused) {
  const std::string line = ToLine(Sample());
  struct Case {
    std::string text;
    const char* reason;
  };
  const Case cases[] = {
      {line.substr(0, line.size() / 2), "the record is not JSON"},
      {"[1, 2]", "a record is not an object"},
      {std::string(RunRecord::kMaxLineBytes + 1, ' '), "the record is too long"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(RunRecordFromLine(c.text, error));
    EXPECT_EQ(error, c.reason);
  }
}

}  // namespace
