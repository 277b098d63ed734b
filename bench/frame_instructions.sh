#!/bin/sh
# The windowed frame against its floor in instructions: callgrind counts every instruction of
# the game's frames on its menu (its own code, SDL's, and the driver's, with llvmpipe drawing on
# the main thread) and of the bare SDL program replaying the very same frames. Counts do not move
# with the machine's load as frame times on a shared machine do (frame_ratio.sh's pairs spread by
# 15 % and more), so this ratio repeats. What it cannot see is the X server's share of the
# present and time spent waiting; those are the same frames for both.
#
# Each thread is counted apart. The main thread (the game's frame: its own code, SDL's, and
# llvmpipe drawing) is the figure to hold against the floor's. The other threads are the sound
# thread above all, which mixes the music as fast as the sound device plays it, not a buffer a
# frame: under valgrind a frame takes about half a second of wall time, so it is counted mixing
# about thirty times the sound a 60th of a second holds. Its count is therefore also given per
# second of the wall time counted and scaled to a 60th of a second a frame (the probe notes the
# wall time of the counted frames), which is what it does at speed.
#
# usage: bench/frame_instructions.sh [BUILD_DIR] [FRAMES]
#        (a Release build with FROSTING_BENCH=ON; under callgrind a frame takes about half a
#        second, so each program's run takes a few minutes)
set -eu
# The whole script runs under one virtual X server of its own.
if [ -z "${FRAME_INSTRUCTIONS_XVFB:-}" ]; then
  FRAME_INSTRUCTIONS_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
build=${1:-build/release}
frames=${2:-120}
probe=$build/bench/libframe_probe.so
command -v valgrind >/dev/null || { echo "frame_instructions: needs valgrind" >&2; exit 1; }
[ -e "$probe" ] || { echo "frame_instructions: $probe is missing (FROSTING_BENCH=ON)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# The game's clock steps a 60th of a second a frame, so the frames counted under valgrind are
# the ones captured at full speed.
export SDL_RENDER_DRIVER=opengl SDL_RENDER_VSYNC=0 FROSTING_PROBE_UNCAPPED=1 FROSTING_PROBE_STEADY=1
export LP_NUM_THREADS=0
# The menu stands still: without this the game presents its first frame only.
export FROSTING_PRESENT_EVERY_FRAME=1
export FROSTING_PROBE_SKIP=300 FROSTING_PROBE_FRAMES="$frames"
end=$((FROSTING_PROBE_SKIP + frames))

# Every game run starts from no save data, as the captured one did.
game() { "$@" "$build/frostingline" --frames "$end" --seed 1 --data-dir "$(mktemp -d -p "$work")"; }
# The probe instruments the counted frames only. Prints "main other wall_ms": the instructions
# of the main thread and of every other thread, and the wall time of the counted frames.
instructions() {
  tag=$1
  shift
  wall=$(valgrind --tool=callgrind --instr-atstart=no --trace-children=yes --separate-threads=yes \
    --callgrind-out-file="$work/$tag.%p" "$@" 2>&1 >/dev/null |
    awk '/^probe: instrumented_ms/ { print $3 }')
  # The program's files are those of the process with the most counted on its main thread
  # (thread 1): `env` execs it under the same pid, and a helper it starts counts next to nothing.
  pid=$(for main in "$work/$tag".*-01; do
    printf '%s %s\n' "$(awk '/^totals:/ { print $2 }' "$main")" "$main"
  done | sort -n | tail -1 | sed -n "s|.*/$tag\.\([0-9]*\)-01\$|\1|p")
  [ -n "$pid" ] && [ -n "$wall" ] || return 1
  for file in "$work/$tag.$pid"-*; do
    printf '%s %s\n' "${file##*-}" "$(awk '/^totals:/ { print $2 }' "$file")"
  done | awk -v wall="$wall" '$1 == "01" { m += $2; next } { o += $2 } END { print m, o + 0, wall }'
}

game env LD_PRELOAD="$probe" FROSTING_PROBE_CAPTURE="$work/capture.bin" >/dev/null 2>&1
[ -s "$work/capture.bin" ] || { echo "frame_instructions: nothing captured" >&2; exit 1; }
game_counts=$(game instructions game env LD_PRELOAD="$probe")
floor_counts=$(instructions floor env LD_PRELOAD="$probe" "$build/bench/draw_replay" \
  "$work/capture.bin" "$end")
[ -n "$game_counts" ] && [ -n "$floor_counts" ] || { echo "frame_instructions: no count" >&2; exit 1; }
echo "$game_counts $floor_counts" | awk -v n="$frames" -v skip="$FROSTING_PROBE_SKIP" '{
    gm = $1; go = $2; gw = $3; fm = $4; fo = $5; fw = $6
    # The other threads at speed: their count per second of wall time, a 60th of a second a frame.
    gs = go / (gw / 1000) / 60; fs = fo / (fw / 1000) / 60
    printf "windowed frame in instructions (callgrind; %d frames after %d; llvmpipe on the main thread)\n", n, skip
    printf "  main thread   game %.3f M a frame, floor %.3f M: ratio %.4f (%+.3f M)\n", gm / n / 1e6, fm / n / 1e6, gm / fm, (gm - fm) / n / 1e6
    printf "  other threads game %.3f M a frame, floor %.3f M as counted (%.1f and %.1f s of wall time)\n", go / n / 1e6, fo / n / 1e6, gw / 1000, fw / 1000
    printf "                at speed, a 60th of a second a frame: game %.3f M, floor %.3f M\n", gs / 1e6, fs / 1e6
    printf "  every thread  as counted: ratio %.4f (game %.3f M a frame, floor %.3f M)\n", (gm + go) / (fm + fo), (gm + go) / n / 1e6, (fm + fo) / n / 1e6
    printf "                at speed:   ratio %.4f (game %.3f M a frame, floor %.3f M)\n", (gm + gs * n) / (fm + fs * n), (gm + gs * n) / n / 1e6, (fm + fs * n) / n / 1e6
  }'
