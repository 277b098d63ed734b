#!/bin/sh
# Instructions from exec to the return of the first present, the windowed game against the bare
# SDL floor (bench_first_frame), every thread, counted by callgrind (llvmpipe drawing on the main
# thread), each with its sprite cache and Mesa's shader cache filled, as a second start finds them
# (with Mesa's shader cache empty, llvmpipe compiles its shaders in the first frame: hundreds of
# millions of instructions of LLVM, in both programs). The probe stops the count when the first
# present returns; the sound device opens after it in both, so it is not counted.
#
# usage: bench/first_present_instructions.sh [BUILD_DIR]   (a Release build, FROSTING_BENCH=ON)
set -eu
if [ -z "${FIRST_PRESENT_XVFB:-}" ]; then
  FIRST_PRESENT_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1400x24" "$0" "$@"
fi
build=${1:-build/release}
probe=$build/bench/libframe_probe.so
command -v valgrind >/dev/null || { echo "first_present_instructions: needs valgrind" >&2; exit 1; }
[ -e "$probe" ] || { echo "first_present_instructions: $probe is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" LP_NUM_THREADS=0
# The probe stops counting once the first frame is presented (frames == 1).
export FROSTING_PROBE_SKIP=0 FROSTING_PROBE_FRAMES=1

# Before a count, the program runs 30 frames under callgrind without counting, which fills the
# sprite cache and Mesa's shader cache (Mesa keys it by the processor's features, which
# valgrind's virtual processor reports otherwise). Even so a counted start of the game still
# compiled shaders the next one found in the cache (257 M, then 80 M instructions of LLVM more,
# with every way of warming tried), so each program is counted again until a count is within
# 1 % of the one before (at most six times), and the last is the figure.
warm() {
  valgrind --tool=callgrind --instr-atstart=no --trace-children=yes --callgrind-out-file=/dev/null \
    env LD_PRELOAD="$probe" "$@" >/dev/null 2>&1
  rm -rf "$work/save"
}
# The program's count is the largest: a helper process it starts counts next to nothing.
counted() {
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=/dev/null \
    env LD_PRELOAD="$probe" "$@" 2>&1 >/dev/null |
    awk '/Collected :/ && $NF > n { n = $NF } END { if (n == "") exit 1; print n }'
}
warm "$build/frostingline" --frames 30 --data-dir "$work/save"
settled() {
  last=$(counted "$@")
  for _ in 1 2 3 4 5; do
    rm -rf "$work/save"
    next=$(counted "$@")
    [ $((last - next)) -lt $((last / 100)) ] && break
    last=$next
  done
  echo "$next"
}
g=$(settled "$build/frostingline" --frames 1 --data-dir "$work/save")
warm "$build/bench/bench_first_frame" 30
f=$(settled "$build/bench/bench_first_frame" 1)
awk -v g="$g" -v f="$f" 'BEGIN {
    printf "instructions to the first present (callgrind, every thread, caches filled)\n"
    printf "  game   %.1f M\n  floor  %.1f M\n  ratio  %.3f (%+.1f M)\n", g / 1e6, f / 1e6, g / f, (g - f) / 1e6
  }'
