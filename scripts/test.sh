#!/usr/bin/env bash
# Installs what is missing, checks the includes against the layers and the code's format, then
# builds and runs every test: the debug build, then the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer (both beside a throwaway PostgreSQL for the server's tests, see
# scripts/with-postgres.sh), then built to WebAssembly under node, then the browser build played
# in headless Chromium. The wasm libraries are built once into a cache outside the clone
# (scripts/web-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

python3 tools/check_layers.py
# The code follows .clang-format (the web toolchain's stand-in headers are left as written).
git ls-files -z 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'fuzz/*.cpp' |
  grep -zv '^src/engine/compat/web/' | xargs -0 clang-format --dry-run --Werror

cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs"
scripts/with-postgres.sh ctest --preset debug -j "$jobs"

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
# The X server and its client libraries keep memory until exit; leaks are checked everywhere else.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp \
  scripts/with-postgres.sh ctest --preset asan -j "$jobs"

JOBS=$jobs scripts/test-web.sh
JOBS=$jobs scripts/test-browser.sh
