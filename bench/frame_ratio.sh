#!/usr/bin/env bash
# The windowed frame against its floor: the game on its menu and the bare SDL program replaying
# the frames captured from it, both in a window under Xvfb on SDL's OpenGL renderer (Mesa's
# llvmpipe), without vsync and without pacing, timed and allocation-counted by the same probe.
# Runs the two in turn, RUNS pairs back to back, and prints the medians, the time ratio and the
# allocations of ours. The ratio is the median of each pair's own ratio: the two runs of a pair
# share the machine's load of the moment, which on a shared machine moves the frame time of both
# by more than the difference being measured. The part of the frame before its present (the
# program's own work and its calls; the present then waits for the driver) is shown too: the
# game's share beyond the floor's is there.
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
# The menu stands still: without this the game presents its first frame only.
export FROSTING_PRESENT_EVERY_FRAME=1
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
# Every other pair runs the floor first, so neither program always follows the other.
for ((i = 0; i < runs; ++i)); do
  if ((i % 2)); then run_replay $((skip + frames)) >>"$work/floor.txt"; fi
  run_game $((skip + frames)) >>"$work/game.txt"
  if ((i % 2 == 0)); then run_replay $((skip + frames)) >>"$work/floor.txt"; fi
done

# Each run's value of a field, in run order; the median of a column of numbers.
field_of() { awk -v field="$2" '{ for (i = 1; i < NF; ++i) if ($i == field) print $(i + 1) }' "$1"; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)] }'; }
median_of() { field_of "$1" "$2" | median; }

game_ms=$(median_of "$work/game.txt" median_ms)
floor_ms=$(median_of "$work/floor.txt" median_ms)
game_calls=$(median_of "$work/game.txt" median_calls_ms)
floor_calls=$(median_of "$work/floor.txt" median_calls_ms)
pair_ratios=$(paste <(field_of "$work/game.txt" median_ms) <(field_of "$work/floor.txt" median_ms) |
  awk '{ print $1 / $2 }' | sort -g)
ratio=$(median <<<"$pair_ratios")
spread=$(awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.3f to %.3f", lo, hi }' <<<"$pair_ratios")
game_allocs=$(median_of "$work/game.txt" mean_allocs)
floor_allocs=$(median_of "$work/floor.txt" mean_allocs)
[[ -n $game_ms && -n $floor_ms ]] || { echo "frame_ratio: a program reported nothing" >&2; exit 1; }
awk -v g="$game_ms" -v f="$floor_ms" -v ga="$game_allocs" -v fa="$floor_allocs" -v n="$runs" \
  -v fr="$frames" -v r="$ratio" -v spread="$spread" -v gc="$game_calls" -v fc="$floor_calls" 'BEGIN {
    printf "windowed frame, OpenGL, uncapped (%d pairs of runs of %d frames each, medians)\n", n, fr
    printf "  game   %.3f ms  %.1f allocations a frame  %.3f ms before the present\n", g, ga, gc
    printf "  floor  %.3f ms  %.1f allocations a frame  %.3f ms before the present", f, fa, fc
    printf " (SDL and the driver alone)\n"
    printf "  ratio  %.3f (pairs %s; of the medians %.3f)\n", r, spread, g / f
    printf "  allocations of ours a frame  %+.1f\n", ga - fa
  }'
