#!/usr/bin/env bash
# Installs what is missing, builds the game for the browser and serves its page on
# http://127.0.0.1:8080/ (PORT changes the port) as a production server would: precompressed,
# hashed files kept for good, the page revalidated. The page and its files are build/web/site/.
# `--build-only` stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/web-configure.sh
cmake --build --preset web -j "${JOBS:-$(nproc)}" --target frostingline_site
[ "${1:-}" = "--build-only" ] && exit 0
exec node tests/browser/site_server.mjs build/web/site "${PORT:-8080}"
