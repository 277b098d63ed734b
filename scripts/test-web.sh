#!/usr/bin/env bash
# Builds the test suite to WebAssembly and runs it under node. The wasm libraries come from
# scripts/web-deps.sh (built once, cached outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-configure.sh
jobs=${JOBS:-$(nproc)}
cmake --build --preset web -j "$jobs" --target frostingline_tests
ctest --preset web -j "$jobs"
