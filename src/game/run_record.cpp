#include "game/run_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr RunCommand kCommands[] = {RunCommand::Pause, RunCommand::Tutorial, RunCommand::Back};

// Reads through a record's fields; the first failure is kept and every later read is skipped.
class Reader {
 public:
  explicit Reader(std::string& error) : error_(error) {}

  bool ok() const { return error_.empty(); }
  bool Fail(const std::string& why) {
    if (ok()) error_ = why;
    return false;
  }

  const nlohmann::json* Field(const nlohmann::json& in, const char* key) {
    if (!ok()) return nullptr;
    auto it = in.find(key);
    if (it == in.end()) {
      Fail(std::string("no ") + key);
      return nullptr;
    }
    return &*it;
  }

  template <class T>
  T Int(const nlohmann::json& in, const char* key, T min, T max) {
    const nlohmann::json* v = Field(in, key);
    if (!v) return T{};
    if (!v->is_number_integer()) return Fail(std::string(key) + " is not a whole number"), T{};
    if (v->is_number_unsigned() ? v->get<std::uint64_t>() > static_cast<std::uint64_t>(max)
                                : v->get<std::int64_t>() < static_cast<std::int64_t>(min) ||
                                      v->get<std::int64_t>() > static_cast<std::int64_t>(max))
      return Fail(std::string(key) + " is out of range"), T{};
    return static_cast<T>(v->get<std::int64_t>());
  }

  float Float(const nlohmann::json& in, const char* key) {
    const nlohmann::json* v = Field(in, key);
    if (!v) return 0;
    if (!v->is_number()) return Fail(std::string(key) + " is not a number"), 0.0f;
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
      return Fail(std::string(key) + " is out of range"), 0.0f;
    return static_cast<float>(d);
  }

  bool Bool(const nlohmann::json& in, const char* key) {
    const nlohmann::json* v = Field(in, key);
    if (!v) return false;
    if (!v->is_boolean()) return Fail(std::string(key) + " is not true or false"), false;
    return v->get<bool>();
  }

  std::string Text(const nlohmann::json& in, const char* key, std::size_t maxBytes) {
    const nlohmann::json* v = Field(in, key);
    if (!v) return {};
    if (!v->is_string() || v->get_ref<const std::string&>().size() > maxBytes)
      return Fail(std::string(key) + " is not a short text"), std::string{};
    return v->get<std::string>();
  }

  std::uint64_t Seed(const nlohmann::json& in) {
    const std::string text = Text(in, "seed", 16);
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ok() && (text.empty() || ec != std::errc{} || end != text.data() + text.size()))
      Fail("seed is not 1 to 16 hex digits");
    return value;
  }

  // Frames from the run's start, in order; a tap a frame at most.
  std::vector<std::int64_t> Taps(const nlohmann::json& in) {
    const nlohmann::json* v = Field(in, "taps");
    std::vector<std::int64_t> taps;
    if (!v) return taps;
    if (!v->is_array() || v->size() > RunRecord::kMaxTaps)
      return Fail("taps is not a list of at most 4000 frames"), taps;
    for (const nlohmann::json& frame : *v) {
      if (!frame.is_number_integer() ||
          frame.get<std::int64_t>() <= (taps.empty() ? -1 : taps.back()) ||
          frame.get<std::int64_t>() > RunRecord::kMaxFrames)
        return Fail("taps are not frames in rising order"), taps;
      taps.push_back(frame.get<std::int64_t>());
    }
    return taps;
  }

  std::vector<RunStep> Commands(const nlohmann::json& in) {
    const nlohmann::json* v = Field(in, "commands");
    std::vector<RunStep> steps;
    if (!v) return steps;
    if (!v->is_array() || v->size() > RunRecord::kMaxCommands)
      return Fail("commands is not a list of at most 400 steps"), steps;
    for (const nlohmann::json& step : *v) {
      if (!step.is_array() || step.size() != 2 || !step[0].is_number_integer() ||
          !step[1].is_string())
        return Fail("a command is not [frame, name]"), steps;
      const std::int64_t frame = step[0].get<std::int64_t>();
      if (frame < 0 || frame > RunRecord::kMaxFrames ||
          (!steps.empty() && frame < steps.back().frame))
        return Fail("commands are not in frame order"), steps;
      auto known = std::find_if(std::begin(kCommands), std::end(kCommands), [&](RunCommand c) {
        return step[1].get_ref<const std::string&>() == CommandName(c);
      });
      if (known == std::end(kCommands)) return Fail("unknown command"), steps;
      steps.push_back({frame, *known});
    }
    return steps;
  }

 private:
  std::string& error_;
};

}  // namespace

std::string SeedText(std::uint64_t seed) {
  char text[17];
  auto end = std::to_chars(text, text + sizeof text, seed, 16).ptr;
  return std::string(text, end);
}

const char* CommandName(RunCommand command) {
  switch (command) {
    case RunCommand::Pause:
      return "pause";
    case RunCommand::Tutorial:
      return "tutorial";
    case RunCommand::Back:
      return "back";
  }
  return "?";
}

nlohmann::ordered_json ToJson(const RunRecord& r) {
  nlohmann::ordered_json commands = nlohmann::ordered_json::array();
  for (const RunStep& s : r.commands) commands.push_back({s.frame, CommandName(s.command)});
  nlohmann::ordered_json result{
      {"result", r.result.result}, {"points", r.result.points}, {"cream_left", r.result.creamLeft}};
  if (r.result.grade >= 0) result["grade"] = r.result.grade;
  result["frames"] = r.result.frames;
  return {{"format", r.format},
          {"rules", r.rules},
          {"mode", r.challenge ? "challenge" : "level"},
          {"stage", r.stage},
          {"level", r.level},
          {"direction", r.direction},
          {"player_level", r.playerLevel},
          {"experience", r.experience},
          {"total", r.total},
          {"tutorial", r.tutorial},
          {"tuning",
           {{"remoteSpeed", r.tuning.remoteSpeed},
            {"remoteColliderSize", r.tuning.remoteColliderSize},
            {"remoteFakeProbMax", r.tuning.remoteFakeProbMax},
            {"remoteSpecialProbMax", r.tuning.remoteSpecialProbMax},
            {"showNext", r.tuning.showNext}}},
          {"seed", SeedText(r.seed)},
          {"ticket", r.ticket},
          {"taps", r.taps},
          {"commands", commands},
          {"result", result}};
}

std::string ToLine(const RunRecord& record) { return ToJson(record).dump(); }

std::optional<RunRecord> RunRecordFromJson(const nlohmann::json& json, std::string& error) {
  error.clear();
  if (!json.is_object()) {
    error = "a record is not an object";
    return std::nullopt;
  }
  Reader in(error);
  RunRecord r;
  r.format = in.Int<int>(json, "format", 0, 1 << 20);
  if (in.ok() && r.format != RunRecord::kFormat) in.Fail("unknown format version");
  r.rules = in.Int<int>(json, "rules", 0, 1 << 20);
  if (in.ok() && r.rules != kRulesVersion) in.Fail("unknown rules version");
  const std::string mode = in.Text(json, "mode", 16);
  if (in.ok() && mode != "level" && mode != "challenge")
    in.Fail("mode is neither level nor challenge");
  r.challenge = mode == "challenge";
  r.stage = in.Int<int>(json, "stage", 0, std::numeric_limits<int>::max());
  r.level = in.Int<int>(json, "level", 0, std::numeric_limits<int>::max());
  if (in.ok() && !r.challenge && r.level != r.stage)
    in.Fail("a level run's level is not its stage");
  r.direction = in.Int<int>(json, "direction", -1, 1);
  if (in.ok() && r.direction == 0) in.Fail("direction is neither +1 nor -1");
  r.playerLevel = in.Int<int>(json, "player_level", 0, std::numeric_limits<int>::max());
  r.experience = in.Float(json, "experience");
  r.total = in.Int<int>(json, "total", 0, std::numeric_limits<int>::max());
  r.tutorial = in.Bool(json, "tutorial");
  if (const nlohmann::json* t = in.Field(json, "tuning")) {
    if (!t->is_object()) in.Fail("tuning is not an object");
    if (in.ok()) {
      r.tuning.remoteSpeed = in.Float(*t, "remoteSpeed");
      r.tuning.remoteColliderSize = in.Float(*t, "remoteColliderSize");
      r.tuning.remoteFakeProbMax =
          in.Int<int>(*t, "remoteFakeProbMax", std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max());
      r.tuning.remoteSpecialProbMax =
          in.Int<int>(*t, "remoteSpecialProbMax", std::numeric_limits<int>::min(),
                      std::numeric_limits<int>::max());
      r.tuning.showNext = in.Bool(*t, "showNext");
    }
  }
  r.seed = in.Seed(json);
  r.ticket = in.Text(json, "ticket", 128);
  r.taps = in.Taps(json);
  r.commands = in.Commands(json);
  if (const nlohmann::json* res = in.Field(json, "result")) {
    if (!res->is_object()) in.Fail("result is not an object");
    if (in.ok()) {
      r.result.result = in.Text(*res, "result", 16);
      if (in.ok() && r.result.result != "level_done" && r.result.result != "game_over")
        in.Fail("result is neither level_done nor game_over");
      r.result.points = in.Int<int>(*res, "points", std::numeric_limits<int>::min(),
                                    std::numeric_limits<int>::max());
      r.result.creamLeft = in.Int<int>(*res, "cream_left", std::numeric_limits<int>::min(),
                                       std::numeric_limits<int>::max());
      if (in.ok() && r.result.result == "level_done")
        r.result.grade = in.Int<int>(*res, "grade", 0, 2);
      r.result.frames = in.Int<std::int64_t>(*res, "frames", 0, RunRecord::kMaxFrames);
    }
  }
  const auto after = [&](std::int64_t frame) { return frame > r.result.frames; };
  if (in.ok() && (std::any_of(r.taps.begin(), r.taps.end(), after) ||
                  std::any_of(r.commands.begin(), r.commands.end(),
                              [&](const RunStep& s) { return after(s.frame); })))
    in.Fail("a tap or command after the run's end");
  if (!in.ok()) return std::nullopt;
  return r;
}

std::optional<RunRecord> RunRecordFromLine(const std::string& line, std::string& error) {
  if (line.size() > RunRecord::kMaxLineBytes) {
    error = "the record is too long";
    return std::nullopt;
  }
  nlohmann::json json = nlohmann::json::parse(line, nullptr, false);
  if (json.is_discarded()) {
    error = "the record is not JSON";
    return std::nullopt;
  }
  return RunRecordFromJson(json, error);
}
