/*
 * Runs one phase by letting client threads draw requests from a shared counter until it runs out
 * or the deadline passes. Each thread has its own connection, random engine and latency list, and
 * shares only the atomics. After the join the lists are merged and sorted for the percentiles.
 */
#include "load_phase.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace load {
namespace {

using Clock = std::chrono::steady_clock;

// Needs ascending values. The index rounds down: for 5 values and 0.99, 3.96 becomes 3, the fourth
// value.
double Percentile(const std::vector<double>& sorted, double fraction) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1));
  return sorted[index];
}

}  // namespace

PhaseResult RunPhase(const PhaseSetup& setup, const Request& request) {
  std::atomic<std::int64_t> next{0};
  std::atomic<std::int64_t> failed{0};
  std::atomic<bool> capped{false};
  std::vector<std::vector<double>> latencies(static_cast<std::size_t>(setup.clients));
  const auto start = Clock::now();
  const auto deadline = start + setup.cap;

  auto client = [&](std::size_t index) {
    httplib::Client connection(setup.host, setup.port);
    connection.set_keep_alive(true);
    connection.set_tcp_nodelay(true);
    connection.set_connection_timeout(std::chrono::seconds(5));
    connection.set_read_timeout(std::chrono::seconds(10));
    std::mt19937_64 random(setup.seed * 1000 + index);
    auto& mine = latencies[index];
    // Each number drawn is one request, so clients never send more than the total between them,
    // and a fast client takes more of them.
    while (next.fetch_add(1) < setup.requests) {
      const auto sent = Clock::now();
      // The cap is checked only before sending; a request under way is finished, so a phase can
      // end after its cap.
      if (sent >= deadline) {
        capped = true;
        break;
      }
      const bool ok = request(connection, random);
      const std::chrono::duration<double, std::milli> took = Clock::now() - sent;
      // Failed requests leave no latency, so the percentiles cover the successful ones only.
      if (ok) {
        mine.push_back(took.count());
      } else {
        ++failed;
      }
    }
  };
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < latencies.size(); ++i) threads.emplace_back(client, i);
  for (auto& thread : threads) thread.join();

  std::vector<double> all;
  for (const auto& mine : latencies) all.insert(all.end(), mine.begin(), mine.end());
  std::sort(all.begin(), all.end());
  PhaseResult result;
  result.done = static_cast<std::int64_t>(all.size());
  result.failed = failed;
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.p50Ms = Percentile(all, 0.50);
  result.p99Ms = Percentile(all, 0.99);
  result.maxMs = all.empty() ? 0 : all.back();
  result.capped = capped;
  return result;
}

}  // namespace load
