#!/usr/bin/env bash
# A real pointer press on the main menu's play button, in a real SDL window on the X server that
# xvfb-run provides: the run starts (the trace says so) and the last frame shows the tutorial
# window a new player gets, where the menu had the play button.
set -euo pipefail
binary=$1
here=$(dirname "$0")
dir=$(mktemp -d)
trap 'kill "$game" 2>/dev/null || true; rm -rf "$dir"' EXIT

"$binary" --frames 420 --data-dir "$dir/data" --trace "$dir/trace.jsonl" --screenshot "$dir/after.png" &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name "Frosting Line" 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no game window appeared"; exit 1; }
sleep 1
# The play button's centre in the default 405 x 720 window.
xdotool mousemove --window "$window" 202 347 click 1
wait "$game"
game=""

grep -q '"event":"run_start","mode":"level"' "$dir/trace.jsonl" || { echo "the press started no run"; cat "$dir/trace.jsonl"; exit 1; }
read -r r g b < <(python3 "$here/png_pixel.py" "$dir/after.png" 202 360)
if [ "$r" -lt 235 ] || [ "$g" -lt 235 ] || [ "$b" -lt 235 ]; then
  echo "expected the white tutorial window at the centre, found $r $g $b"
  exit 1
fi
