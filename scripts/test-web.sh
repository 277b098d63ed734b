#!/usr/bin/env bash
# Builds the test suite to WebAssembly and runs it under node. The wasm libraries come from
# scripts/web-deps.sh (built once, cached outside the clone).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-deps.sh >/dev/null
jobs=${JOBS:-$(nproc)}

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs" --target frostingline_tests
ctest --preset web -j "$jobs"
