#!/usr/bin/env bash
# What the browser scripts need: Debian's chromium and npm, the game built for the browser, and
# puppeteer-core from tests/browser/package-lock.json (it drives that chromium and downloads no
# browser of its own).
set -euo pipefail
cd "$(dirname "$0")/.."
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
# Checked by command: node's own npm may stand in for Debian's package.
[ ${#missing[@]} -eq 0 ] || scripts/install-deps.sh "${missing[@]}"
scripts/web.sh --build-only
if [ ! -d tests/browser/node_modules/puppeteer-core ] ||
   [ tests/browser/package-lock.json -nt tests/browser/node_modules/.package-lock.json ]; then
  (cd tests/browser && npm ci --no-audit --no-fund --loglevel=error)
fi
