#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser and serves its page on
# http://127.0.0.1:8080/ (PORT changes the port) with the game-services server's web root:
# precompressed files, hashed names kept for good, the page revalidated. The page plays without
# services unless its address asks for them (?services=/, see scripts/serve.sh). The page and its
# files are build/web/site/. `--build-only` stops after the browser build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-configure.sh
cmake --build --preset web -j "${JOBS:-$(nproc)}" --target frostingline_site
[ "${1:-}" = "--build-only" ] && exit 0
scripts/install-deps.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target frostingline-server
port=${PORT:-8080}
echo "web: serving build/web/site on http://127.0.0.1:$port/"
exec build/release/frostingline-server --listen "127.0.0.1:$port" --data build/web/server-data \
  --web-root build/web/site
