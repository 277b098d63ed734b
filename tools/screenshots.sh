#!/usr/bin/env bash
# Regenerates docs/screenshots/: every screen in English and Spanish, and the menu and play field
# on other screen sizes, taken by the game itself (--show goes to the screen, --size sets the
# screen, --screenshot writes its last frame). Usage: tools/screenshots.sh
# [path/to/frostingline] (default: the debug build).
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/debug/frostingline}
out=docs/screenshots
mkdir -p "$out"
screens=(menu tutorial countdown playing pause options credits more_games shop challenges challenge_details level_done game_over
         leaderboard challenge_run)
for lang in English Spanish; do
  suffix=$([ "$lang" = Spanish ] && echo es || echo en)
  for screen in "${screens[@]}"; do
    data=$(mktemp -d)
    "$binary" --headless --show "$screen" --seed 4 --lang "$lang" --data-dir "$data" \
      --screenshot "$out/${screen}_${suffix}.png" 2>/dev/null
    rm -rf "$data"
  done
done
# The menu and the play field on other screen shapes: phones, a tall phone, a tablet, landscape.
for size in 1080x1920 1080x2400 1536x2048 1280x720 1920x1080; do
  for screen in menu playing; do
    data=$(mktemp -d)
    "$binary" --headless --size "$size" --show "$screen" --seed 4 --lang English --data-dir "$data" \
      --screenshot "$out/${screen}_${size}.png" 2>/dev/null
    rm -rf "$data"
  done
done
echo "screenshots written to $out"
