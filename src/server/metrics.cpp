#include "server/metrics.h"

#include <set>
#include <sstream>

namespace server {
namespace {

// A label value as the text format quotes it.
std::string Quoted(const std::string& value) {
  std::string quoted = "\"";
  for (char c : value) {
    if (c == '\\' || c == '"') quoted += '\\';
    if (c == '\n') {
      quoted += "\\n";
      continue;
    }
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void Metrics::AddGauge(Gauge gauge) {
  std::lock_guard lock(guard_);
  gauges_.push_back(std::move(gauge));
}

void Metrics::Observe(const std::string& route, const std::string& method, int status,
                      std::chrono::steady_clock::duration took) {
  const double seconds = std::chrono::duration<double>(took).count();
  // Methods outside the few HTTP has would each make a series of their own.
  static const std::set<std::string> kMethods = {"GET",   "HEAD",   "POST",   "PUT",
                                                 "PATCH", "DELETE", "OPTIONS"};
  std::lock_guard lock(guard_);
  Series& series = series_[{route.empty() ? "none" : route,
                            kMethods.contains(method) ? method : "other", status}];
  for (std::size_t i = 0; i < kBuckets.size(); ++i) series.below[i] += seconds <= kBuckets[i];
  ++series.count;
  series.sum += seconds;
}

std::string Metrics::Render() const {
  std::ostringstream out;
  std::lock_guard lock(guard_);
  out << "# HELP frostingline_requests_total Requests answered, by route, method and status.\n"
         "# TYPE frostingline_requests_total counter\n";
  auto labels = [](const Key& key) {
    const auto& [route, method, status] = key;
    return "route=" + Quoted(route) + ",method=" + Quoted(method) +
           ",status=" + Quoted(std::to_string(status));
  };
  for (const auto& [key, series] : series_) {
    out << "frostingline_requests_total{" << labels(key) << "} " << series.count << '\n';
  }
  out << "# HELP frostingline_request_seconds Time from a request's header to its answer.\n"
         "# TYPE frostingline_request_seconds histogram\n";
  for (const auto& [key, series] : series_) {
    const std::string common = labels(key);
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
      out << "frostingline_request_seconds_bucket{" << common << ",le=\"" << kBuckets[i] << "\"} "
          << series.below[i] << '\n';
    }
    out << "frostingline_request_seconds_bucket{" << common << ",le=\"+Inf\"} " << series.count
        << '\n';
    out << "frostingline_request_seconds_sum{" << common << "} " << series.sum << '\n';
    out << "frostingline_request_seconds_count{" << common << "} " << series.count << '\n';
  }
  for (const auto& gauge : gauges_) {
    out << "# HELP " << gauge.name << ' ' << gauge.help << "\n# TYPE " << gauge.name << " gauge\n"
        << gauge.name << ' ' << gauge.read() << '\n';
  }
  return out.str();
}

}  // namespace server
