#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL: a cluster in a temporary folder, listening on a
# free loopback port (and a socket in that folder), with a database and a role of random password
# named in FROSTING_TEST_POSTGRES. The cluster is stopped and the folder removed however the
# command ends. PostgreSQL refuses to run as root, so under root the cluster belongs to the
# system user `postgres` (made when missing).
#   scripts/with-postgres.sh CMD...
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: scripts/with-postgres.sh CMD..." >&2
  exit 2
fi

bin=/usr/lib/postgresql/15/bin
if [ ! -x "$bin/pg_ctl" ]; then
  "$(dirname "$0")/install-deps.sh" postgresql
fi

owner=$(id -un)
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  owner=postgres
  getent passwd "$owner" >/dev/null || useradd --system --no-create-home "$owner"
  as_owner=(runuser -u "$owner" --)
fi

# Under root the folder goes in /tmp, which the cluster's user can reach whatever TMPDIR says.
tmp=${TMPDIR:-/tmp}
[ -z "${as_owner[*]}" ] || tmp=/tmp
dir=$(mktemp -d "$tmp/frostingline-pg.XXXXXX")
chown "$owner" "$dir"
# Run by the cluster's owner from inside its folder, which that user can always enter.
owned() { (cd "$dir" && "${as_owner[@]}" "$@"); }
cleanup() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    owned "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

free_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
owned "$bin/initdb" -D "$dir/data" -U admin --auth-local=trust --auth-host=scram-sha-256 \
  -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || {
  cat "$dir/initdb.log" >&2
  exit 1
}

# The port is free when chosen but may be taken before the server binds it: try a few.
started=
for _ in 1 2 3 4 5; do
  port=$(free_port)
  if owned "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 -s start \
    -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir -c max_connections=200"; then
    started=1
    break
  fi
done
if [ -z "$started" ]; then
  cat "$dir/server.log" >&2
  exit 1
fi

owned "$bin/psql" -h "$dir" -p "$port" -U admin -d postgres -q -v ON_ERROR_STOP=1 \
  -v password="$password" >/dev/null <<'SQL'
CREATE ROLE frosting LOGIN PASSWORD :'password';
CREATE DATABASE frosting OWNER frosting;
SQL

export FROSTING_TEST_POSTGRES="postgresql://frosting:$password@127.0.0.1:$port/frosting"
echo "with-postgres: PostgreSQL on 127.0.0.1:$port"
status=0
"$@" || status=$?
exit "$status"
