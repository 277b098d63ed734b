#!/bin/sh
# Memory of long sessions: the peak RSS of 3000 windowed frames of the game against two floors,
# then the RSS of the game sampled at intervals over a long windowed autoplay run under a private
# Xvfb (60 frames a second: 25000 frames take about seven minutes) and over a headless one.
# Growth that shows in the samples is memory that is never bounded.
#
# The floors are bare SDL programs opening the window, renderer and sound device as the game
# does: `draw_replay --session` draws the very frames of one 3000-frame run of the game,
# captured once by the frame probe (its textures made and destroyed where the game did), and
# `bench_first_frame` draws one tinted texture a frame. Every game run starts from no save data,
# as the captured one did. The sound device is the user's default one (SDL_AUDIODRIVER=dummy for
# SDL's dummy driver).
#
# usage: bench/long_session.sh [BUILD_DIR] [WINDOW_FRAMES] [HEADLESS_FRAMES]
#        (a Release build with FROSTING_BENCH=ON; 0 frames leave that sampled run out)
set -eu
# The whole script runs under one virtual X server of its own.
if [ -z "${LONG_SESSION_XVFB:-}" ]; then
  LONG_SESSION_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"
fi
build=${1:-build/release}
window_frames=${2:-25000}
headless_frames=${3:-3000000}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
game="$build/frostingline --autoplay --seed 7 --data-dir $work/save"
fresh_game="sh -c 'rm -rf $work/save && exec \"\$0\" \"\$@\"' $game"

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

$game --frames 300 >/dev/null 2>&1  # fills the sprite cache, as in the runs measured
rm -rf "$work/save"
LD_PRELOAD="$build/bench/libframe_probe.so" FROSTING_PROBE_CAPTURE="$work/session.bin" \
  FROSTING_PROBE_SKIP=0 FROSTING_PROBE_FRAMES=0 $game --frames 3000 >/dev/null 2>&1

echo "peak RSS, 3000 windowed frames: A the game (autoplay), B the replay of its frames"
python3 "$here/pairs.py" 3 "$fresh_game --frames 3000" \
  "$build/bench/draw_replay --session $work/session.bin"
echo "peak RSS, 3000 windowed frames: A the game (autoplay), B one tinted texture a frame"
python3 "$here/pairs.py" 3 "$fresh_game --frames 3000" "$build/bench/bench_first_frame 3000"

if [ "$window_frames" -gt 0 ]; then
  echo "windowed autoplay, $window_frames frames, every 20 s:"
  sample 20 $game --frames "$window_frames"
fi
if [ "$headless_frames" -gt 0 ]; then
  echo "headless autoplay, $headless_frames frames, every second:"
  sample 1 $game --headless --frames "$headless_frames"
fi
