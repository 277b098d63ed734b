#!/bin/sh
# What the windowed game costs the processor per second once it shows its first frame (a phone's
# battery): on the still main menu, in a run (the built-in player), and the floor, a bare SDL
# program drawing a textured quad every frame. All are paced at 60 frames a second, the way the
# game paces itself where the display has no vsync (as under Xvfb), on the default sound driver.
# The probe (bench/floor/frame_probe.cpp) notes the clock and the CPU at the first present and at
# exit; the figures are the difference over the time between, for all threads and the main one.
#
# usage: bench/cpu_per_second.sh [BUILD_DIR] [SECONDS] [RUNS]   (a Release build, FROSTING_BENCH=ON)
set -eu
build=${1:-build/release}
seconds=${2:-10}
runs=${3:-3}
if [ -z "${CPU_PER_SECOND_XVFB:-}" ]; then
  CPU_PER_SECOND_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache"
frames=$((seconds * 60))

# Prints "presents cpu_ms_per_s main_cpu_ms_per_s" of one run of the command.
measure() {
  rm -rf "$work/save"
  FROSTING_PROBE_FIRST="$work/first" LD_PRELOAD="$build/bench/libframe_probe.so" "$@" \
    >/dev/null 2>&1
  awk '{v[$1] = $2}
       END {t = (v["exit_at_ms"] - v["first_at_ms"]) / 1000
            printf "%8d %12.1f %12.1f\n", v["presents"],
                   (v["exit_cpu_ms"] - v["cpu_ms"]) / t, (v["exit_main_cpu_ms"] - v["main_cpu_ms"]) / t}' \
    "$work/first"
}

echo "sound driver: ${SDL_AUDIODRIVER:-default}; $frames frames at 60 a second, $runs runs each"
printf '%-8s %8s %12s %12s\n' "" presents "cpu ms/s" "main ms/s"
"$build/frostingline" --frames 2 --data-dir "$work/save" >/dev/null 2>&1  # fills the sprite cache
for i in $(seq "$runs"); do
  printf '%-8s %s\n' menu "$(measure "$build/frostingline" --frames "$frames" --data-dir "$work/save")"
  printf '%-8s %s\n' run "$(measure "$build/frostingline" --autoplay --seed 1 --frames "$frames" \
    --data-dir "$work/save")"
  printf '%-8s %s\n' floor "$(measure "$build/bench/bench_first_frame" "$frames" 60)"
done
