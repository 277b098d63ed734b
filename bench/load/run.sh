#!/usr/bin/env bash
# Builds the server and the load generator (release preset), starts the server on a free
# loopback port with a fresh database and runs the load against it; the server is stopped and
# the database removed afterwards.
#   bench/load/run.sh [--postgres] [frostingline-load options...]
# --postgres runs it on a throwaway PostgreSQL (scripts/with-postgres.sh) instead of SQLite.
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ "${1:-}" = "--postgres" ]; then
  shift
  exec scripts/with-postgres.sh env FROSTING_LOAD_POSTGRES=1 "$PWD/bench/load/run.sh" "$@"
fi

cmake --preset release >/dev/null
cmake --build --preset release --target frostingline-server frostingline-load -j "${JOBS:-6}" >/dev/null

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -z "$server_pid" ] || kill "$server_pid" 2>/dev/null || true
  [ -z "$server_pid" ] || wait "$server_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

storage=(--data "$work/data")
[ -z "${FROSTING_LOAD_POSTGRES:-}" ] || storage=(--database "$FROSTING_TEST_POSTGRES")
mkfifo "$work/out"
build/release/frostingline-server --listen 127.0.0.1:0 --rate-limit 0 "${storage[@]}" \
  >"$work/out" 2>"$work/server.err" &
server_pid=$!
# The first line names the port; the rest (a log line a request) is kept aside.
exec 3<"$work/out"
read -r first <&3 || { cat "$work/server.err" >&2; exit 1; }
cat <&3 >"$work/server.log" &
port=${first##*:}
echo "frostingline-server on 127.0.0.1:$port ($([ -n "${FROSTING_LOAD_POSTGRES:-}" ] && echo PostgreSQL || echo SQLite))"
build/release/bench/frostingline-load --server "127.0.0.1:$port" "$@"
