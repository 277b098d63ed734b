#!/usr/bin/env bash
# behaviour_sums.sh BINARY OUTDIR: what a change that only moves code must leave alike, as
# checksums in OUTDIR/SUMS: seeded autoplay traces, every screen in both languages at two window
# sizes, and the balance tables. Run it with a build of the change and with one of the commit it
# starts from, then compare the two SUMS files.
set -euo pipefail
bin=$(realpath "$1"); out=$2
rm -rf "$out"; mkdir -p "$out/shots" "$out/balance"
fresh() { data=$(mktemp -d); trap 'rm -rf "$data"' RETURN; "$@" --data-dir "$data"; }
for seed in 7 11 23; do
  fresh "$bin" --headless --autoplay --seed $seed --frames 20000 --trace "$out/trace_$seed.jsonl" >/dev/null 2>&1
done
fresh "$bin" --headless --autoplay --seed 5 --lang Spanish --frames 60000 --trace "$out/trace_es_5.jsonl" >/dev/null 2>&1
screens=(menu tutorial countdown playing pause options credits more_games shop challenges level_done
         game_over leaderboard challenge_run)
for lang in English Spanish; do
  for screen in "${screens[@]}"; do
    fresh "$bin" --headless --show "$screen" --seed 4 --lang "$lang" \
      --screenshot "$out/shots/${screen}_${lang}.png" 2>/dev/null || echo "fail $screen $lang" >> "$out/fails"
  done
done
for size in 1080x1920 1280x720; do
  for screen in menu playing; do
    fresh "$bin" --headless --size "$size" --show "$screen" --seed 4 --lang English \
      --screenshot "$out/shots/${screen}_${size}.png" 2>/dev/null || echo "fail $screen $size" >> "$out/fails"
  done
done
"$bin" --balance "$out/balance" --plays 20 --jobs 4 >/dev/null 2>&1
(cd "$out" && sha256sum trace_* shots/* balance/* > SUMS)
[ ! -e "$out/fails" ] || { cat "$out/fails" >&2; exit 1; }
