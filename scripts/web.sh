#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser and serves its page on
# http://127.0.0.1:8080/ (PORT changes the port). The page and its files are build/web/site/.
# `--build-only` stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-configure.sh
cmake --build --preset web -j "${JOBS:-$(nproc)}" --target frostingline
[ "${1:-}" = "--build-only" ] && exit 0
port=${PORT:-8080}
echo "web: serving build/web/site on http://127.0.0.1:$port/"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
