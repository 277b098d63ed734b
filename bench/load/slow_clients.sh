#!/usr/bin/env bash
# A thousand slow connections (slowloris headers and bodies) and a normal client beside them,
# against a release frostingline-server on a fresh SQLite database (bench/load/slow_clients.py).
#   bench/load/slow_clients.sh [slow_clients.py options...]
set -euo pipefail
cd "$(dirname "$0")/../.."
cmake --preset release >/dev/null
cmake --build --preset release --target frostingline-server -j "${JOBS:-4}" >/dev/null
ulimit -n "$(ulimit -Hn)"
work=$(mktemp -d)
storage=(--data "$work/data")
source bench/load/servers.sh
trap 'stop_servers; rm -rf "$work"' EXIT
start_server slow --rate-limit 0
python3 bench/load/slow_clients.py --server "127.0.0.1:$port_slow" "$@"
