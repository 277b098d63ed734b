#!/usr/bin/env bash
# Builds the wasm libraries if needed (scripts/web-deps.sh) and configures the `web` preset,
# afresh when its cache still names libraries of an earlier build of them: CMake keeps the
# folders that packages were found in.
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$(scripts/web-deps.sh | tail -n 1)
fresh=()
if [ -f build/web/CMakeCache.txt ] && grep -q "wasm-deps/" build/web/CMakeCache.txt &&
   ! grep -q "$deps" build/web/CMakeCache.txt; then
  fresh=(--fresh)
fi
cmake --preset web "${fresh[@]}" >/dev/null
