#!/bin/sh
# Heap allocations per play frame, whole process, the windowed game against the bare SDL program
# replaying its very frames. The built-in player plays from a fresh start; the probe counts every
# allocation of the process (SDL, the GL driver and its threads included) between presents, over
# the frames after the skipped ones (menus and the count-down come before). The replay makes and
# destroys each texture at the frame the game did, so what is left is the game's own work.
#
# The probe's steady clock moves the game on by a 60th of a second at each present and every
# frame is presented, so each run shows the same frames, and the capture is the game's frames of
# the measured run. Counts do not move with the machine's load.
#
# usage: bench/play_allocations.sh [BUILD_DIR] [SKIP] [FRAMES]
#        (a Release build with FROSTING_BENCH=ON; defaults 1200 and 900)
set -eu
if [ -z "${PLAY_ALLOCATIONS_XVFB:-}" ]; then
  PLAY_ALLOCATIONS_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"
fi
build=${1:-build/release}
skip=${2:-1200}
frames=${3:-900}
probe=$build/bench/libframe_probe.so
[ -e "$probe" ] || { echo "play_allocations: $probe is missing (FROSTING_BENCH=ON)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
export SDL_RENDER_VSYNC=0 FROSTING_PROBE_UNCAPPED=1 FROSTING_PROBE_STEADY=1
export FROSTING_PRESENT_EVERY_FRAME=1
end=$((skip + frames))

# Every game run starts from no save data.
game() {
  rm -rf "$work/save"
  env LD_PRELOAD="$probe" "$@" "$build/frostingline" --autoplay --seed 1 --frames "$end" \
    --data-dir "$work/save" 2>&1 >/dev/null | grep '^probe:' || true
}
field() { awk -v f="$1" '{ for (i = 1; i < NF; ++i) if ($i == f) print $(i + 1) }'; }

game FROSTING_PROBE_SKIP=0 >/dev/null  # fills the sprite cache, as a second start finds it
game FROSTING_PROBE_SKIP=0 FROSTING_PROBE_FRAMES=0 FROSTING_PROBE_CAPTURE="$work/session.bin" \
  >/dev/null
[ -s "$work/session.bin" ] || { echo "play_allocations: nothing captured" >&2; exit 1; }
game_line=$(game FROSTING_PROBE_SKIP="$skip")
floor_line=$(FROSTING_PROBE_SKIP="$skip" LD_PRELOAD="$probe" \
  "$build/bench/draw_replay" --session "$work/session.bin" 2>&1 >/dev/null | grep '^probe:' || true)
g=$(echo "$game_line" | field mean_allocs)
f=$(echo "$floor_line" | field mean_allocs)
[ -n "$g" ] && [ -n "$f" ] || { echo "play_allocations: a program reported nothing" >&2; exit 1; }
awk -v g="$g" -v f="$f" -v n="$frames" -v skip="$skip" \
  -v gt="$(echo "$game_line" | field textures_made)" -v ft="$(echo "$floor_line" | field textures_made)" 'BEGIN {
    printf "heap allocations per play frame, whole process (%d frames after %d)\n", n, skip
    printf "  game   %.2f a frame (textures made %d)\n", g, gt
    printf "  floor  %.2f a frame (textures made %d; the replay of the game'"'"'s frames)\n", f, ft
    printf "  game - floor  %+.2f a frame\n", g - f
  }'
