#!/usr/bin/env bash
# Scale-out on this machine: three release frostingline-server processes on one throwaway
# PostgreSQL with 1 M seeded players, behind Debian's haproxy on loopback (round robin, the
# servers trusting its X-Forwarded-For), and the load tool through the balancer; then the same
# load on one server alone, for comparison. Everything listens on 127.0.0.1 and stops at the end.
#   bench/load/scale_out.sh [PLAYERS] [frostingline-load options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
if [ -z "${FROSTING_TEST_POSTGRES:-}" ]; then
  exec scripts/with-postgres.sh "$PWD/bench/load/scale_out.sh" "$@"
fi
export FROSTING_LOAD_POSTGRES=1
players=${1:-1000000}
shift || true
load_options=("$@")
[ ${#load_options[@]} -gt 0 ] || load_options=(--clients 64 --players 1000 --requests 100000 --seconds 20)

command -v haproxy >/dev/null || scripts/install-deps.sh haproxy
cmake --preset release >/dev/null
cmake --build --preset release --target frostingline-server frostingline-load -j "${JOBS:-4}" >/dev/null

work=$(mktemp -d)
storage=(--database "$FROSTING_TEST_POSTGRES")
source bench/load/servers.sh
haproxy_pid=
trap '[ -z "$haproxy_pid" ] || kill "$haproxy_pid" 2>/dev/null; stop_servers; rm -rf "$work"' EXIT

start_server schema --rate-limit 0
stop_servers
seed_board "$players"
for name in a b c; do
  start_server "$name" --rate-limit 0 --trusted-proxy 127.0.0.1 --threads 32
done

balancer=$(free_port)
cat >"$work/haproxy.cfg" <<CFG
global
  maxconn 4096
defaults
  mode http
  option http-keep-alive
  option forwardfor
  timeout connect 5s
  timeout client 30s
  timeout server 30s
frontend services
  bind 127.0.0.1:$balancer
  default_backend servers
backend servers
  balance roundrobin
  option httpchk GET /readyz
  server a 127.0.0.1:$port_a check
  server b 127.0.0.1:$port_b check
  server c 127.0.0.1:$port_c check
CFG
haproxy -q -f "$work/haproxy.cfg" &
haproxy_pid=$!
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$balancer/readyz" >/dev/null && break
  sleep 0.1
done

echo "three servers behind haproxy on one PostgreSQL, $players seeded players"
build/release/bench/frostingline-load --server "127.0.0.1:$balancer" "${load_options[@]}"
echo "one server alone on the same database"
build/release/bench/frostingline-load --server "127.0.0.1:$port_a" "${load_options[@]}"
