#!/usr/bin/env bash
# Runs the game in a real SDL window on the X server that xvfb-run provides, for two seconds of
# frames, and checks that it started on the main menu and drew a frame.
set -euo pipefail
binary=$1
dir=$(mktemp -d)
# Rasterized sprites go to a cache of the test's own, not the user's.
export XDG_CACHE_HOME="$dir/cache"
trap 'rm -rf "$dir"' EXIT

"$binary" --frames 120 --data-dir "$dir/data" --trace "$dir/trace.jsonl" --screenshot "$dir/window.png"

grep -q '"event":"state","state":"MENU"' "$dir/trace.jsonl" || { echo "no MENU state in the trace"; exit 1; }
[ -s "$dir/window.png" ] || { echo "no screenshot written"; exit 1; }
head -c 8 "$dir/window.png" | od -An -c | grep -q 'P   N   G' || { echo "screenshot is not a PNG"; exit 1; }
