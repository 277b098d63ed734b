// One phase of a load run: a fixed number of requests shared by client threads, each on one
// keep-alive connection, stopped early at a time cap; the latency of every request is kept.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace load {

struct PhaseSetup {
  std::string host;
  int port = 0;
  int clients = 8;
  std::int64_t requests = 100'000;
  std::chrono::seconds cap{30};
  std::uint64_t seed = 1;
};

// Sends one request on a client's connection; true when the answer is the expected one.
using Request = std::function<bool(httplib::Client& client, std::mt19937_64& random)>;

struct PhaseResult {
  std::int64_t done = 0;    // requests answered as expected
  std::int64_t failed = 0;  // errors and unexpected answers
  double seconds = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
  bool capped = false;  // the time cap ended it before all requests were sent
};

PhaseResult RunPhase(const PhaseSetup& setup, const Request& request);

}  // namespace load
