#!/usr/bin/env bash
# The large-board benchmark: for 10 k, 100 k and 1 M seeded players (each with an all-time
# score), starts a release frostingline-server on a fresh database, prints p50 and p99 of score
# reports and around-me reads one at a time (bench/load/large_board.py), then the reports per
# second of 64 connections at once (frostingline-load). Not a test: it prints figures.
#   bench/load/large_board.sh [--postgres] [SIZES...]
# --postgres runs it on a throwaway PostgreSQL (scripts/with-postgres.sh) instead of SQLite.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" = "--postgres" ]; then
  shift
  exec scripts/with-postgres.sh env FROSTING_LOAD_POSTGRES=1 "$PWD/bench/load/large_board.sh" "$@"
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 100000 1000000)

cmake --preset release >/dev/null
cmake --build --preset release --target frostingline-server frostingline-load -j "${JOBS:-4}" >/dev/null

work=$(mktemp -d)
storage=(--data "$work/data")
[ -z "${FROSTING_LOAD_POSTGRES:-}" ] || storage=(--database "$FROSTING_TEST_POSTGRES")
source bench/load/servers.sh
trap 'stop_servers; rm -rf "$work"' EXIT

backend=$([ -n "${FROSTING_LOAD_POSTGRES:-}" ] && echo PostgreSQL || echo SQLite)
for n in "${sizes[@]}"; do
  start_server schema --rate-limit 0  # makes the tables
  stop_servers
  seed_board "$n"
  started=$(date +%s.%N)
  start_server board --rate-limit 0
  echo "$backend, $n players: the server loaded its rank index and listened after $(printf "%.2f" "$(echo "$(date +%s.%N) - $started" | bc)") s"
  python3 bench/load/large_board.py --server "127.0.0.1:$port_board" --label "$backend $n"
  build/release/bench/frostingline-load --server "127.0.0.1:$port_board" --clients 64 \
    --players 1000 --requests 50000 --seconds 20
  stop_servers
done
