#!/usr/bin/env bash
# Runs the camp benchmark on the demo camp twice, on its SQLite file and moved to PostgreSQL (a
# server of its own on a local Unix socket, syncing to disk as a real one does), and prints the
# times side by side. Arguments go to Google Benchmark. The generated camp is kept in
# HALVERN_DEMO_DB (default /tmp/halvern-demo/KDB.mdb) for later runs; the server lives in
# HALVERN_BENCH_PG_DIR (default /tmp/halvern-bench-pg), its TCP port HALVERN_BENCH_PG_PORT (default
# 55432), so that two working copies can measure on one machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target camp_benchmark
export HALVERN_DEMO_DB=${HALVERN_DEMO_DB:-/tmp/halvern-demo/KDB.mdb}
mkdir -p "$(dirname "$HALVERN_DEMO_DB")"
server=${HALVERN_BENCH_PG_DIR:-/tmp/halvern-bench-pg}
trap 'scripts/pg-test-server.sh stop $server' EXIT
port=${HALVERN_BENCH_PG_PORT:-55432}
HALVERN_PG_DURABLE=1 scripts/pg-test-server.sh start $server "$port" >/dev/null
psql "host=$server port=$port user=halvern dbname=postgres" -qc "Create Database bench"
out=$(mktemp -d)
build-bench/bench/camp_benchmark --benchmark_format=json "$@" >"$out/sqlite.json"
HALVERN_BENCH_PG="host=$server port=$port user=halvern dbname=bench" \
  build-bench/bench/camp_benchmark --benchmark_format=json "$@" >"$out/postgres.json"
# Each run's "name" line is followed by its "real_time" line (milliseconds).
awk -F'"' 'FNR == 1 { file++ }
  $2 == "name" { name = $4; sub(/\/manual_time$/, "", name) }
  $2 == "real_time" { split($3, v, /[:,]/); t[file, name] = v[2] + 0; if (file == 1) order[++n] = name }
  END {
    printf "%-42s %12s %14s %8s\n", "Operation", "SQLite ms", "PostgreSQL ms", "ratio"
    for (i = 1; i <= n; i++) {
      k = order[i]
      printf "%-42s %12.2f %14.2f %8.2f\n", k, t[1, k], t[2, k], t[2, k] / t[1, k]
    }
  }' "$out/sqlite.json" "$out/postgres.json"
rm -rf "$out"
