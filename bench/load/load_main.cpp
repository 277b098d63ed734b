// frostingline-load: a bounded load run against a running frostingline-server on loopback.
// Registers players, then sends score reports from them, reads the top ten, and does both at
// once, and prints the requests per second and the latency percentiles of each phase.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "load_phase.h"

namespace {

struct Options {
  load::PhaseSetup setup;
  int players = 1000;
};

constexpr const char* kUsage =
    "usage: frostingline-load --server HOST:PORT [--clients N] [--players N] [--requests N]\n"
    "                         [--seconds N] [--seed N]\n"
    "  --clients N   client threads, one keep-alive connection each (default 8)\n"
    "  --players N   players registered first (default 1000)\n"
    "  --requests N  requests per phase (default 100000)\n"
    "  --seconds N   time cap of each phase (default 30)\n"
    "  --seed N      seed of the players and scores chosen (default 1)\n";

// Only a whole positive number passes: from_chars must use up the text, so "10x" fails, as do "0",
// "-5", an empty text and a number too large for 64 bits.
bool ParseNumber(std::string_view text, std::int64_t& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value > 0;
}

// Options come as pairs of name and value, so the loop steps by two, and a repeated option keeps
// its last value. An unknown name or a value that does not parse gives nullopt, on which main
// prints the usage.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view name = argv[i];
    const std::string_view text = argv[i + 1];
    std::int64_t value = 0;
    if (name == "--server") {
      // The last colon splits the text: "localhost:8080" gives host "localhost" and port 8080, and
      // a host that holds colons itself stays whole.
      const auto colon = text.rfind(':');
      if (colon == std::string_view::npos || !ParseNumber(text.substr(colon + 1), value)) {
        return std::nullopt;
      }
      options.setup.host = std::string(text.substr(0, colon));
      options.setup.port = static_cast<int>(value);
      continue;
    }
    if (!ParseNumber(text, value)) return std::nullopt;
    if (name == "--clients") {
      options.setup.clients = static_cast<int>(value);
    } else if (name == "--players") {
      options.players = static_cast<int>(value);
    } else if (name == "--requests") {
      options.setup.requests = value;
    } else if (name == "--seconds") {
      options.setup.cap = std::chrono::seconds(value);
    } else if (name == "--seed") {
      options.setup.seed = static_cast<std::uint64_t>(value);
    } else {
      return std::nullopt;
    }
  }
  // An even argc means a name without its value: for "--server localhost:8080 --clients" argc is 4
  // and the loop stops before the last word. Port 0 is the default, still there when --server was
  // not given.
  if (argc % 2 == 0 || options.setup.port == 0) return std::nullopt;
  return options;
}

// The column widths match the header printed in main, so change both together. The rate counts
// only requests answered as expected.
void Print(const char* phase, const load::PhaseResult& result) {
  std::printf("%-14s %9lld %7lld %8.2f %10.0f %8.2f %8.2f %8.2f%s\n", phase,
              static_cast<long long>(result.done), static_cast<long long>(result.failed),
              result.seconds, static_cast<double>(result.done) / result.seconds, result.p50Ms,
              result.p99Ms, result.maxMs, result.capped ? "  (time cap)" : "");
  std::fflush(stdout);
}

// The setup is a copy, so putting the player count in requests leaves the later phases alone. The
// list comes back shorter than players when registrations fail or the time cap ends the phase.
std::vector<std::string> Register(load::PhaseSetup setup, int players) {
  std::mutex guard;
  std::vector<std::string> bearers;
  setup.requests = players;
  Print("registrations", load::RunPhase(setup, [&](httplib::Client& client, std::mt19937_64&) {
          const auto answer = client.Post("/v1/players", "{}", "application/json");
          if (!answer || answer->status != 201) return false;
          // With exceptions turned off, malformed JSON gives a discarded value, which is not an
          // object and so counts as a failed request instead of throwing in a client thread.
          const auto body = nlohmann::json::parse(answer->body, nullptr, false);
          if (!body.is_object() || !body["token"].is_string()) return false;
          // Client threads add to the list at the same time. Their order depends on timing, so one
          // seed can pick different players in two runs.
          std::lock_guard lock(guard);
          bearers.push_back("Bearer " + body["token"].get<std::string>());
          return true;
        }));
  return bearers;
}

}  // namespace

int main(int argc, char** argv) {
  const auto options = Parse(argc, argv);
  if (!options) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::printf("%-14s %9s %7s %8s %10s %8s %8s %8s\n", "phase", "requests", "failed", "seconds",
              "req/s", "p50 ms", "p99 ms", "max ms");
  const auto bearers = Register(options->setup, options->players);
  // The reports choose a bearer modulo the size of this list, so it must not be empty.
  if (bearers.empty()) {
    std::fputs("frostingline-load: no player could register\n", stderr);
    return 1;
  }

  // Runs on several client threads at once without a lock: bearers is only read by now, and each
  // client passes in its own random engine.
  const load::Request report = [&](httplib::Client& client, std::mt19937_64& random) {
    const auto& bearer = bearers[random() % bearers.size()];
    const std::string body = "{\"score\": " + std::to_string(random() % 1'000'000) + "}";
    const auto answer = client.Put("/v1/leaderboards/total/score", {{"Authorization", bearer}},
                                   body, "application/json");
    return answer && answer->status == 200;
  };
  const load::Request read = [](httplib::Client& client, std::mt19937_64&) {
    const auto answer = client.Get("/v1/leaderboards/total?limit=10");
    return answer && answer->status == 200;
  };
  const auto reports = load::RunPhase(options->setup, report);
  Print("score reports", reports);
  const auto reads = load::RunPhase(options->setup, read);
  Print("top-10 reads", reads);

  // Both at once, half the clients each: every report drops the cached top lists, so here the
  // reads go to the database.
  auto half = options->setup;
  // With 8 clients each side gets 4; with 1 the max keeps one on each side. The request count is
  // not halved, so each side may send the full number.
  half.clients = std::max(1, half.clients / 2);
  load::PhaseResult mixedReports;
  std::thread reporting([&] { mixedReports = load::RunPhase(half, report); });
  const auto mixedReads = load::RunPhase(half, read);
  // The other thread writes mixedReports, so it may be read only after this join. The side that
  // finishes first leaves the other to run on alone.
  reporting.join();
  Print("mixed reports", mixedReports);
  Print("mixed reads", mixedReads);
  return reports.failed + reads.failed + mixedReports.failed + mixedReads.failed == 0 ? 0 : 1;
}
