#!/usr/bin/env bash
# A real pointer press on the main menu's play button, in a real SDL window on the X server that
# xvfb-run provides: the run starts (the trace says so) and the last frame shows the tutorial
# window a new player gets, where the menu had the play button.
set -euo pipefail
binary=$1
here=$(dirname "$0")
dir=$(mktemp -d)
# Rasterized sprites go to a cache of the test's own, not the user's.
export XDG_CACHE_HOME="$dir/cache"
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
# The play button's centre, from the rectangle the game reports for it.
read -r x y < <(python3 -c '
import json, sys
for line in open(sys.argv[1]):
    event = json.loads(line)
    if event.get("event") == "widget" and event.get("widget") == "play":
        x, y, w, h = event["rect"]
        print(int(x + w / 2), int(y + h / 2))
        break
' "$dir/trace.jsonl")
[ -n "${x:-}" ] || { echo "the trace reports no play button"; cat "$dir/trace.jsonl"; exit 1; }
xdotool mousemove --window "$window" "$x" "$y" click 1
wait "$game"
game=""

grep -q '"event":"run_start","mode":"level"' "$dir/trace.jsonl" || { echo "the press started no run"; cat "$dir/trace.jsonl"; exit 1; }
read -r r g b < <(python3 "$here/png_pixel.py" "$dir/after.png" "$x" "$y")
if [ "$r" -lt 235 ] || [ "$g" -lt 235 ] || [ "$b" -lt 235 ]; then
  echo "expected the white tutorial window at the centre, found $r $g $b"
  exit 1
fi
