#!/bin/sh
# Start-up of the windowed game against the bare SDL floor: each is started, presents its first
# frame and quits, in turn, under a private Xvfb. Prints medians and the ratio game / floor,
# first with an empty sprite cache (every start rasterizes), then with a filled one. The probe
# (bench/floor/frame_probe.cpp) is preloaded into both, so the "1st" rows are what each had
# spent when its first present returned: time from exec, CPU, page faults, heap allocations.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]     (a Release build with FROSTING_BENCH=ON)
# The sound device is the user's default one; set SDL_AUDIODRIVER=dummy to measure with SDL's
# dummy driver instead (the mixer and the clips are measured even without a sound card then).
set -eu
build=${1:-build/release}
runs=${2:-30}
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
export PAIRS_PRELOAD="$build/bench/libframe_probe.so"
game="$build/frostingline --frames 1 --data-dir $work/save"
floor="$build/bench/bench_first_frame"
pairs() { xvfb-run -a -s "-screen 0 1280x1400x24" python3 "$here/pairs.py" "$runs" "$@"; }

echo "sound driver: ${SDL_AUDIODRIVER:-default}"
echo "empty sprite cache:"
pairs "sh -c 'rm -rf $XDG_CACHE_HOME/frostingline; exec $game'" "$floor"
echo "filled sprite cache:"
pairs "$game" "$floor"
