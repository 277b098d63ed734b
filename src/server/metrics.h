// Counters for /metrics in Prometheus' text format: requests and their latency per route,
// method and status, and gauges read when the page is asked for (open connections, the size of
// the rank index).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace server {

class Metrics {
 public:
  // A gauge's name, help line and how to read it.
  struct Gauge {
    std::string name, help;
    std::function<double()> read;
  };

  void AddGauge(Gauge gauge);
  // One answered request; `route` is the route's pattern ("" when none matched), so the number
  // of series stays bounded whatever paths clients make up.
  void Observe(const std::string& route, const std::string& method, int status,
               std::chrono::steady_clock::duration took);
  std::string Render() const;

 private:
  static constexpr std::array<double, 12> kBuckets = {0.0005, 0.001, 0.002, 0.005, 0.01, 0.025,
                                                      0.05,   0.1,   0.25,  0.5,   1,    2.5};
  struct Series {
    std::array<std::uint64_t, kBuckets.size()> below{};  // cumulative, as Prometheus has them
    std::uint64_t count = 0;
    double sum = 0;
  };
  using Key = std::tuple<std::string, std::string, int>;

  mutable std::mutex guard_;
  std::map<Key, Series> series_;
  std::vector<Gauge> gauges_;
};

}  // namespace server
