#include "server/run_routes.h"

#include <openssl/rand.h>

#include <algorithm>
#include <charconv>
#include <variant>

#include "server/token.h"
#include "server/utc_time.h"

namespace server {
namespace {

using json = nlohmann::json;

RunRoutes::Answer Refuse(int status, const std::string& reason) {
  return {status, {{"error", reason}}, std::nullopt, std::nullopt};
}

RunRoutes::Answer RefuseRun(std::size_t index, const std::string& reason) {
  return {422,
          {{"error", "run " + std::to_string(index) + ": " + reason}, {"run", index}},
          std::nullopt,
          std::nullopt};
}

std::uint64_t RandomSeed() {
  std::uint64_t seed = 0;
  if (RAND_bytes(reinterpret_cast<unsigned char*>(&seed), sizeof seed) != 1)
    throw StorageError("the random source failed");
  return seed;
}

// The game's rule for the total: a run starts from it, and it rises to the run's end score when
// that is higher; a lost run commits nothing.
int Rise(const RunResult& result) {
  return result.result == "level_done" ? std::max(result.points, 0) : 0;
}

// The records of a batch body, or the answer that refuses it.
std::variant<std::vector<RunRecord>, RunRoutes::Answer> ReadBatch(const std::string& body) {
  const json parsed = json::parse(body, nullptr, false);
  const auto runs = parsed.is_object() ? parsed.find("runs") : json::const_iterator{};
  if (!parsed.is_object() || runs == parsed.end() || !runs->is_array() || runs->empty() ||
      runs->size() > RunRoutes::kMaxRuns)
    return Refuse(400, "the body must be {\"runs\": [1 to 50 run records]}");
  std::vector<RunRecord> records;
  for (std::size_t i = 0; i < runs->size(); ++i) {
    std::string error;
    std::optional<RunRecord> record = RunRecordFromJson((*runs)[i], error);
    if (!record) return RefuseRun(i, error);
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace

RunRoutes::RunRoutes(Storage& storage, const RemoteConfig& config, RunVerifier& verifier,
                     RunTuning designer, std::function<Micros()> now)
    : storage_(storage),
      config_(config),
      verifier_(verifier),
      designer_(designer),
      offline_(designer),
      now_(std::move(now)) {
  offline_.showNext = false;
}

// A player who still holds a seed gets that one again (200): quitting a run to see other cakes
// buys nothing. A new seed is 201.
RunRoutes::Answer RunRoutes::IssueSeed(const Player& player) {
  const Micros now = now_();
  const SeedTicket fresh{IssueToken().text, RandomSeed(), player.id, now + kSeedLife};
  const SeedTicket seed = storage_.HoldSeed(fresh, now);
  json body{{"seed", SeedText(seed.seed)},
            {"ticket", seed.ticket},
            {"expires", FormatUtcTime(seed.expires)}};
  return {seed.ticket == fresh.ticket ? 201 : 200, std::move(body), std::nullopt, std::nullopt};
}

// The values the server hands out, and the designer's where it hands out none.
RunTuning RunRoutes::TuningInForce() const {
  const json served = json::parse(config_.Current()->body, nullptr, false);
  RunTuning t = designer_;
  auto take = [&served](const char* key, auto& field) {
    if (!served.is_object() || !served.contains(key)) return;
    field = served[key].get<std::remove_reference_t<decltype(field)>>();
  };
  take("remoteSpeed", t.remoteSpeed);
  take("remoteColliderSize", t.remoteColliderSize);
  take("remoteFakeProbMax", t.remoteFakeProbMax);
  take("remoteSpecialProbMax", t.remoteSpecialProbMax);
  take("showNext", t.showNext);
  return t;
}

RunRoutes::Answer RunRoutes::TakeRuns(const Player& player, const std::string& body) {
  auto batch = ReadBatch(body);
  if (auto* refusal = std::get_if<Answer>(&batch)) return *refusal;
  std::vector<RunRecord>& records = std::get<std::vector<RunRecord>>(batch);
  // Runs come in the order played: a run starts from the total the one before left, or more (a
  // run of the client's that the server refused still raised the game's own total).
  for (std::size_t i = 1; i < records.size(); ++i) {
    if (records[i].total < records[i - 1].total + Rise(records[i - 1].result))
      return RefuseRun(i, "the run is out of order");
  }
  // A game that has not heard from the server plays by its own defaults.
  const RunTuning tuning = TuningInForce();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!(records[i].tuning == tuning) && !(records[i].tuning == offline_))
      return RefuseRun(i, "the tuning is not the server's");
  }
  auto verdicts = verifier_.Submit(records);
  if (!verdicts) return {503, {{"error", "busy replaying runs"}}, kBusyRetrySeconds, std::nullopt};
  const std::vector<RunVerifier::Verdict> replayed = verdicts->get();
  std::vector<RunCredit> credits;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (!replayed[i].accepted) return RefuseRun(i, replayed[i].reason);
    credits.push_back(
        {records[i].ticket, records[i].seed, Rise(records[i].result), records[i].total});
  }
  const CreditResult credited = storage_.CreditRuns(player.id, credits, now_());
  if (credited.refused) return RefuseRun(*credited.refused, credited.reason);
  return {200, {{"total", credited.total}, {"runs", records.size()}}, std::nullopt, credited.total};
}

}  // namespace server
