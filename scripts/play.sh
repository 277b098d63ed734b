#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game. Extra arguments go to
# the game (see `frostingline --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target frostingline
exec build/release/frostingline "$@"
