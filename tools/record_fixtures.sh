#!/usr/bin/env bash
# Makes the shared run records every build replays in its tests (tests/assets/records/):
# desktop.jsonl from the desktop build's built-in player, browser.jsonl from the same player in
# the browser build under node. Run it again, and commit the files, whenever kRulesVersion rises.
# usage: tools/record_fixtures.sh DESKTOP_BUILD_DIR [WEB_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/assets/records
desktop=${1:?the desktop build folder, e.g. build/debug}
web=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

: >"$out/desktop.jsonl"
for seed in 3 8; do
  "$desktop/frostingline" --headless --autoplay --seed "$seed" --frames 30000 \
    --data-dir "$scratch/$seed" --record "$scratch/$seed.jsonl" >/dev/null 2>&1
  cat "$scratch/$seed.jsonl" >>"$out/desktop.jsonl"
done
if [ -n "$web" ]; then
  node --no-experimental-fetch "$web/tests/frostingline_tests.js" --gtest_also_run_disabled_tests \
    --gtest_filter='RunReplay.DISABLED_WriteTheBrowserFixtures' >/dev/null 2>&1
fi
wc -l "$out"/*.jsonl
