#!/usr/bin/env bash
# Prints the browser build's sizes (raw and gzip, the first load's total) and its frame time in
# headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/browser-setup.sh >/dev/null
timeout 120 node tests/browser/web_stats.mjs "$PWD/build/web/site"
