#!/usr/bin/env bash
# A throw-away PostgreSQL server for the tests: "start DIR [PORT]" makes a cluster in DIR and
# starts it on a Unix socket in DIR, which it trusts, and on 127.0.0.1:PORT (default 55432), where
# it checks passwords with SCRAM-SHA-256 as a real server does; "restart DIR" restarts it as after a crash, "stop DIR"
# stops it and removes DIR. The server refuses to run as root, so under root it runs as the unprivileged user "nobody". It does not sync to disk
# unless HALVERN_PG_DURABLE=1 (for measuring durable saves).
set -euo pipefail
action=$1
dir=$2
port=${3:-55432}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/pg_ctl" ] || { echo "PostgreSQL server programs not found (scripts/install-packages.sh)" >&2; exit 1; }
as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
case $action in
  start)
    "$0" stop "$dir" 2>/dev/null || true
    sync="-c fsync=off"
    [ "${HALVERN_PG_DURABLE:-0}" = 1 ] && sync="-c fsync=on -c synchronous_commit=on"
    mkdir -p "$dir"
    [ "$(id -u)" -eq 0 ] && chown nobody: "$dir"
    chmod 700 "$dir"
    as_server "$bin/initdb" -D "$dir/data" -U halvern --auth-local=trust --auth-host=scram-sha-256 --encoding=UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    # The socket folder must be open to the test processes, which may run as another user.
    chmod 711 "$dir"
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start \
      -o "-c listen_addresses='127.0.0.1' -c port=$port -c unix_socket_directories='$dir' $sync \
          -c max_connections=60 -c shared_buffers=128MB" >/dev/null \
      || { cat "$dir/server.log" >&2; exit 1; }
    echo "PostgreSQL test server on host=$dir port=$port user=halvern"
    ;;
  restart)
    # As a crash and a return would: sessions cut, the same data and options afterwards.
    as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w -t 60 restart >/dev/null
    ;;
  stop)
    [ -d "$dir/data" ] && as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start|restart|stop DIR [PORT]" >&2
    exit 2
    ;;
esac
