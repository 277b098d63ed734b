#!/bin/sh
# The windowed frame against its floor in instructions: callgrind counts every instruction of
# the game's frames on its menu (its own code, SDL's, and the driver's, with llvmpipe drawing on
# the main thread) and of the bare SDL program replaying the very same frames. Counts do not move
# with the machine's load as frame times on a shared machine do (frame_ratio.sh's pairs spread by
# 15 % and more), so this ratio repeats. What it cannot see is the X server's share of the
# present and time spent waiting; those are the same frames for both.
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
# The probe instruments the counted frames only; callgrind's last "Collected" line is the program's.
instructions() {
  valgrind --tool=callgrind --instr-atstart=no --trace-children=yes \
    --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    awk '/Collected :/ { n = $NF } END { if (n == "") exit 1; print n }'
}

game env LD_PRELOAD="$probe" FROSTING_PROBE_CAPTURE="$work/capture.bin" >/dev/null 2>&1
[ -s "$work/capture.bin" ] || { echo "frame_instructions: nothing captured" >&2; exit 1; }
game_count=$(game instructions env LD_PRELOAD="$probe")
floor_count=$(instructions env LD_PRELOAD="$probe" "$build/bench/draw_replay" "$work/capture.bin" "$end")
awk -v g="$game_count" -v f="$floor_count" -v n="$frames" -v skip="$FROSTING_PROBE_SKIP" 'BEGIN {
    printf "windowed frame in instructions (callgrind; %d frames after %d; llvmpipe on the main thread)\n", n, skip
    printf "  game   %.3f M a frame\n", g / n / 1e6
    printf "  floor  %.3f M a frame (SDL and the driver alone)\n", f / n / 1e6
    printf "  ratio  %.4f (the game beyond the floor: %+.3f M a frame)\n", g / f, (g - f) / n / 1e6
  }'
