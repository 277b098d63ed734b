#!/usr/bin/env bash
# Plays the browser build in headless Chromium on a phone-sized touch screen
# (tests/browser/play_test.mjs), serving the page on 127.0.0.1 only, with a static server of the
# test's own and, once the debug build has it, with frostingline-server's web root.
# `--screenshots` also renews docs/screenshots/web_*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/browser-setup.sh
screenshots=()
[ "${1:-}" = "--screenshots" ] && screenshots=("$PWD/docs/screenshots")
# The test bounds each step; this bounds a browser that hangs on the way out.
server=build/debug/frostingline-server
[ -x "$server" ] && export FROSTINGLINE_SERVER=$PWD/$server
timeout 900 node tests/browser/play_test.mjs "$PWD/build/web/site" "${screenshots[@]}"
