#!/usr/bin/env bash
# The save benchmarks of two builds in turn, A B A B ..., each run the median of five
# repetitions: one CSV line a benchmark and run, "round,build,name,...,counters". Only the
# pairs' ratios hold on a shared machine. A build without a benchmark just leaves it out.
#
#   bench/save_pairs.sh BUILD_A BUILD_B [ROUNDS]
#
# Each BUILD holds bench/frostingline_bench (a Release build with FROSTING_BENCH=ON).
set -euo pipefail

a=${1:?usage: bench/save_pairs.sh BUILD_A BUILD_B [ROUNDS]}
b=${2:?usage: bench/save_pairs.sh BUILD_A BUILD_B [ROUNDS]}
rounds=${3:-5}
filter='SaveFile(GameThread|EncodeAndWrite|EncodeInMemory)'

for round in $(seq "$rounds"); do
  for build in "$a" "$b"; do
    "$build/bench/frostingline_bench" --benchmark_filter="$filter" --benchmark_repetitions=5 \
      --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
      grep median | sed "s|^|$round,$build,|"
  done
done
