#!/bin/sh
# Memory of long sessions: the peak RSS of 3000 windowed frames of the game against the bare SDL
# floor's, then the RSS of the game sampled at intervals over a long windowed autoplay run under
# a private Xvfb (60 frames a second: 25000 frames take about seven minutes) and over a headless
# one. Growth that shows in the samples is memory that is never bounded.
#
# usage: bench/long_session.sh [BUILD_DIR] [WINDOW_FRAMES] [HEADLESS_FRAMES]
#        (a Release build with FROSTING_BENCH=ON)
set -eu
# The whole script runs under one virtual X server of its own.
if [ -z "${LONG_SESSION_XVFB:-}" ]; then
  LONG_SESSION_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"
fi
build=${1:-build/release}
window_frames=${2:-25000}
headless_frames=${3:-3000000}
here=$(cd "$(dirname "$0")" && pwd)
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
game="$build/frostingline --autoplay --seed 7 --data-dir $work/save"

# Prints "seconds VmRSS RssAnon RssFile" (kB) of the command every INTERVAL seconds until it ends.
sample() {
  interval=$1
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  start=$(date +%s)
  printf '%8s %10s %10s %10s\n' seconds rss_kB anon_kB file_kB
  while kill -0 "$pid" 2>/dev/null; do
    awk -v t=$(($(date +%s) - start)) '/^VmRSS/{r=$2} /^RssAnon/{a=$2} /^RssFile/{f=$2}
      END{if (r) printf "%8d %10d %10d %10d\n", t, r, a, f}' "/proc/$pid/status" 2>/dev/null || true
    sleep "$interval"
  done
  wait "$pid" || true
}

echo "peak RSS, 3000 windowed frames: A the game (autoplay), B the floor"
python3 "$here/pairs.py" 3 "$game --frames 3000" "$build/bench/bench_first_frame 3000"

echo "windowed autoplay, $window_frames frames, every 20 s:"
sample 20 $game --frames "$window_frames"

echo "headless autoplay, $headless_frames frames, every second:"
sample 1 $game --headless --frames "$headless_frames"
