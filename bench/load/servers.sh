# Shell functions the load scripts share (sourced, not run): release servers on free loopback
# ports, stopped when the script ends, and a board seeded straight into the database.
# Needs `work` (a temporary folder) and `storage` (the server's --data/--database arguments).

server_pids=()
# start_server NAME ARGS...: starts a server, sets port_NAME to the port it listens on.
start_server() {
  local name=$1
  shift
  rm -f "$work/out.$name"
  mkfifo "$work/out.$name"
  build/release/frostingline-server --listen 127.0.0.1:0 "${storage[@]}" "$@" \
    >"$work/out.$name" 2>"$work/server.$name.err" &
  server_pids+=($!)
  local first
  exec {fd}<"$work/out.$name"
  read -r first <&"$fd" || { cat "$work/server.$name.err" >&2; exit 1; }
  cat <&"$fd" >/dev/null &
  printf -v "port_$name" '%s' "${first##*:}"
}

stop_servers() {
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  server_pids=()
}

# seed_board N: N players, each with a random all-time score (and a name key of their own, so
# the server has none to fill in), straight into the tables a server made (on the PostgreSQL of FROSTING_TEST_POSTGRES when FROSTING_LOAD_POSTGRES is set).
seed_board() {
  local n=$1
  if [ -n "${FROSTING_LOAD_POSTGRES:-}" ]; then
    psql -q "$FROSTING_TEST_POSTGRES" -v ON_ERROR_STOP=1 <<SQL
TRUNCATE score_changes, events, scores, players RESTART IDENTITY;
INSERT INTO players (token_hash, name, name_key)
  SELECT sha256(i::TEXT::BYTEA), 'Seeded ' || i, 'seeded ' || i FROM generate_series(1, $n) i;
INSERT INTO scores SELECT 'total', 0, 0, id, (random() * 1000000)::BIGINT, id FROM players;
ANALYZE scores; ANALYZE players;
SQL
  else
    sqlite3 "$work/data/services.sqlite3" <<SQL
DELETE FROM scores; DELETE FROM players; DELETE FROM score_changes;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $n)
  INSERT INTO players (id, token_hash, name, name_key)
  SELECT i, randomblob(32), 'Seeded ' || i, 'seeded ' || i FROM n;
INSERT INTO scores SELECT 'total', 0, 0, id, abs(random()) % 1000000, id FROM players;
SQL
  fi
}

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}
