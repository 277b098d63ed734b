#!/usr/bin/env bash
# The large-board benchmark: for 10 k, 100 k and 1 M seeded players (each with an all-time
# score), starts a release frostingline-server on a fresh database, and prints p50 and p99 of
# score reports and around-me reads (bench/load/large_board.py). Not a test: it prints figures.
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
cmake --build --preset release --target frostingline-server -j "${JOBS:-4}" >/dev/null

work=$(mktemp -d)
server_pid=
stop_server() {
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; }
  server_pid=
}
trap 'stop_server; rm -rf "$work"' EXIT

start_server() {
  rm -f "$work/out"
  mkfifo "$work/out"
  build/release/frostingline-server --listen 127.0.0.1:0 --rate-limit 0 "${storage[@]}" \
    >"$work/out" 2>"$work/server.err" &
  server_pid=$!
  exec 3<"$work/out"
  read -r first <&3 || { cat "$work/server.err" >&2; exit 1; }
  cat <&3 >/dev/null &
  port=${first##*:}
}

# N players, each with a random all-time score, straight into the tables the server made.
seed_sql() {
  local n=$1
  if [ -n "${FROSTING_LOAD_POSTGRES:-}" ]; then
    psql -q "$FROSTING_TEST_POSTGRES" -v ON_ERROR_STOP=1 <<SQL
TRUNCATE score_changes, events, scores, players RESTART IDENTITY;
INSERT INTO players (token_hash, name)
  SELECT sha256(i::TEXT::BYTEA), 'Seeded ' || i FROM generate_series(1, $n) i;
INSERT INTO scores SELECT 'total', 0, 0, id, (random() * 1000000)::BIGINT, id FROM players;
ANALYZE scores; ANALYZE players;
SQL
  else
    sqlite3 "$work/data/services.sqlite3" <<SQL
DELETE FROM scores; DELETE FROM players; DELETE FROM score_changes;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n)
  INSERT INTO players (id, token_hash, name) SELECT i, randomblob(32), 'Seeded ' || i FROM n;
INSERT INTO scores SELECT 'total', 0, 0, id, abs(random()) % 1000000, id FROM players;
SQL
  fi
}

storage=(--data "$work/data")
[ -z "${FROSTING_LOAD_POSTGRES:-}" ] || storage=(--database "$FROSTING_TEST_POSTGRES")
backend=$([ -n "${FROSTING_LOAD_POSTGRES:-}" ] && echo PostgreSQL || echo SQLite)
for n in "${sizes[@]}"; do
  start_server  # makes the schema
  stop_server
  seed_sql "$n"
  started=$(date +%s.%N)
  start_server
  echo "$backend, $n players: the server loaded its rank index and listened after $(printf "%.2f" "$(echo "$(date +%s.%N) - $started" | bc)") s"
  python3 bench/load/large_board.py --server "127.0.0.1:$port" --label "$backend $n" "${@:0:0}"
  stop_server
done
