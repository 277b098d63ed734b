#!/usr/bin/env bash
# Regenerates docs/screenshots/: every screen in English and Spanish, taken by the game itself
# (--show goes to the screen, --screenshot writes its last frame). Usage: tools/screenshots.sh
# [path/to/frostingline] (default: the debug build).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/debug/frostingline}
out=docs/screenshots
mkdir -p "$out"
screens=(menu tutorial countdown playing pause options credits more_games shop challenges level_done game_over)
for lang in English Spanish; do
  suffix=$([ "$lang" = Spanish ] && echo es || echo en)
  for screen in "${screens[@]}"; do
    data=$(mktemp -d)
    "$binary" --headless --show "$screen" --seed 4 --lang "$lang" --data-dir "$data" \
      --screenshot "$out/${screen}_${suffix}.png" 2>/dev/null
    rm -rf "$data"
  done
done
echo "screenshots written to $out"
