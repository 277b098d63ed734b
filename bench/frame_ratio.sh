#!/usr/bin/env bash
# The windowed frame against its floor: the game on its menu and the bare SDL program replaying
# the frames captured from it, both in a window under Xvfb on SDL's OpenGL renderer (Mesa's
# llvmpipe), without vsync and without pacing, timed and allocation-counted by the same probe.
# Runs the two in turn and prints the medians, the time ratio and the allocations of ours.
#
#   bench/frame_ratio.sh BUILD_DIR [RUNS] [FRAMES]
#
# BUILD_DIR holds frostingline and bench/ (a Release build with FROSTING_BENCH=ON).
set -euo pipefail

build=${1:?usage: bench/frame_ratio.sh BUILD_DIR [RUNS] [FRAMES]}
runs=${2:-7}
frames=${3:-2000}
skip=300
game=$build/frostingline
replay=$build/bench/draw_replay
probe=$build/bench/libframe_probe.so
command -v Xvfb >/dev/null || { echo "frame_ratio: needs Xvfb (scripts/install-deps.sh)" >&2; exit 1; }
for file in "$game" "$replay" "$probe"; do
  [[ -e $file ]] || { echo "frame_ratio: $file is missing (build with FROSTING_BENCH=ON)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of our own, numbered by the server.
exec {display_fd}<> <(:)
Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&"$display_fd" || { echo "frame_ratio: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display SDL_RENDER_DRIVER=opengl SDL_RENDER_VSYNC=0 FROSTING_PROBE_UNCAPPED=1
export FROSTING_PROBE_SKIP=$skip

# Every game run starts from no save data, as the captured one did.
run_game() {
  local data
  data=$(mktemp -d -p "$work")
  LD_PRELOAD=$probe "$game" --frames "$1" --seed 1 --data-dir "$data" 2>&1 | grep '^probe:' || true
}
run_replay() { LD_PRELOAD=$probe "$replay" "$work/capture.bin" "$1" 2>&1 | grep '^probe:' || true; }

FROSTING_PROBE_CAPTURE=$work/capture.bin FROSTING_PROBE_FRAMES=120 run_game $((skip + 130)) >/dev/null
[[ -s $work/capture.bin ]] || { echo "frame_ratio: nothing captured" >&2; exit 1; }

: >"$work/game.txt"
: >"$work/floor.txt"
for ((i = 0; i < runs; ++i)); do
  run_game $((skip + frames)) >>"$work/game.txt"
  run_replay $((skip + frames)) >>"$work/floor.txt"
done

# The median over runs of each run's median frame time and mean allocations per frame.
median_of() {
  awk -v field="$2" '{ for (i = 1; i < NF; ++i) if ($i == field) print $(i + 1) }' "$1" |
    sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'
}
game_ms=$(median_of "$work/game.txt" median_ms)
floor_ms=$(median_of "$work/floor.txt" median_ms)
game_allocs=$(median_of "$work/game.txt" mean_allocs)
floor_allocs=$(median_of "$work/floor.txt" mean_allocs)
[[ -n $game_ms && -n $floor_ms ]] || { echo "frame_ratio: a program reported nothing" >&2; exit 1; }
awk -v g="$game_ms" -v f="$floor_ms" -v ga="$game_allocs" -v fa="$floor_allocs" -v n="$runs" \
  -v fr="$frames" 'BEGIN {
    printf "windowed frame, OpenGL, uncapped (%d runs of %d frames each, medians)\n", n, fr
    printf "  game   %.3f ms  %.1f allocations a frame\n", g, ga
    printf "  floor  %.3f ms  %.1f allocations a frame (SDL and the driver alone)\n", f, fa
    printf "  ratio  %.3f\n  allocations of ours a frame  %+.1f\n", g / f, ga - fa
  }'
