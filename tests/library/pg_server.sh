#!/bin/sh
# A throwaway PostgreSQL server for the library tests and benchmarks:
#   pg_server.sh start DIR   initdb into DIR/data, listen only on a Unix socket in DIR
#   pg_server.sh stop DIR    stop it and remove DIR
#   pg_server.sh halt DIR    stop it at once, as a crash or a pulled cable would, keeping DIR
#   pg_server.sh resume DIR  start a halted server again
# Run as root, the server runs as "nobody", which owns DIR. Without a server installed,
# start succeeds without one (the tests then skip), except under CI=true.
set -eu
cmd=$1
dir=$2
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
[ -n "$bin" ] || bin=$(dirname "$(command -v pg_ctl 2>/dev/null || echo /nonexistent/pg_ctl)")
as=""
if [ "$(id -u)" -eq 0 ]; then as="runuser -u nobody --"; fi

run_server() {
  $as "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -k $dir -c fsync=off -c max_connections=50" start >/dev/null ||
    { cat "$dir/server.log"; exit 1; }
}

case $cmd in
start)
  if [ -d "$dir/data" ]; then $as "$bin/pg_ctl" -D "$dir/data" -m immediate stop >/dev/null 2>&1 || true; fi
  rm -rf "$dir"
  mkdir -p "$dir"
  if [ ! -x "$bin/initdb" ]; then
    echo "no PostgreSQL server installed (initdb not found)"
    if [ "${CI:-}" = true ]; then exit 1; fi
    exit 0
  fi
  if [ -n "$as" ]; then chown nobody "$dir"; fi
  chmod 700 "$dir"
  cd "$dir"
  $as "$bin/initdb" -D "$dir/data" -A trust -U ventrolog -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 ||
    { cat "$dir/initdb.log"; exit 1; }
  run_server
  touch "$dir/ready"
  echo "PostgreSQL test server on $dir"
  ;;
halt)
  $as "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
  ;;
resume)
  run_server
  ;;
stop)
  if [ -d "$dir/data" ]; then $as "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null || true; fi
  rm -rf "$dir"
  ;;
*)
  echo "usage: pg_server.sh start|stop|halt|resume DIR" >&2
  exit 2
  ;;
esac
