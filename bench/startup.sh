#!/bin/sh
# Start-up of the windowed game against the bare SDL floor: each is started, presents its first
# frame and quits, in turn, under a private Xvfb. Prints medians and the ratio game / floor,
# first with an empty sprite cache (every start rasterizes), then with a filled one.
#
# usage: bench/startup.sh [BUILD_DIR] [RUNS]     (a Release build with FROSTING_BENCH=ON)
# The sound device is SDL's dummy one unless SDL_AUDIODRIVER says otherwise, so the mixer and the
# clips are part of the figure on a machine without a sound card too.
set -eu
build=${1:-build/release}
runs=${2:-30}
here=$(dirname "$0")
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
game="$build/frostingline --frames 1 --data-dir $work/save"
floor="$build/bench/bench_first_frame"
pairs() { xvfb-run -a -s "-screen 0 1280x1400x24" python3 "$here/pairs.py" "$runs" "$@"; }

echo "empty sprite cache:"
pairs "sh -c 'rm -rf $XDG_CACHE_HOME/frostingline; exec $game'" "sh -c 'exec $floor'"
echo "filled sprite cache:"
pairs "$game" "$floor"
