#!/usr/bin/env bash
# Installs what is missing, builds the browser build and the game-services server, and serves
# both from one origin on http://127.0.0.1:8787/?services=/ (the page then uses its own origin's
# services, and keeps doing so without the query; PORT changes the port) with SQLite in
# ~/.local/share/FrostingLine/server (DATA changes it). Extra arguments go to the server, e.g.
# `--config tuning.json` (see `frostingline-server --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/web.sh --build-only
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target frostingline-server
data=${DATA:-${XDG_DATA_HOME:-$HOME/.local/share}/FrostingLine/server}
echo "serve: play on http://127.0.0.1:${PORT:-8787}/?services=/"
exec build/release/frostingline-server --listen "127.0.0.1:${PORT:-8787}" --data "$data" \
  --web-root build/web/site "$@"
