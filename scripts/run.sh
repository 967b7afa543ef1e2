#!/usr/bin/env bash
# Builds the program and starts it; arguments go to the program.
# scripts/run.sh --demo [ARGUMENTS]: starts it on the demo camp in its own data folder,
# ${XDG_DATA_HOME:-~/.local/share}/halvern-demo/, generated there on first use with its stays
# around that day (remove the folder for a fresh camp around a later day).
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(halvern)
demo=
if [ "${1:-}" = --demo ]; then
  shift
  demo=${XDG_DATA_HOME:-$HOME/.local/share}/halvern-demo
  targets+=(generate_demo_camp)
fi
scripts/install-packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target "${targets[@]}"
if [ -n "$demo" ]; then
  if [ ! -f "$demo/KDB.mdb" ]; then
    # Made beside and moved into place whole, so that a generation cut short is not used later.
    rm -rf "$demo.new"
    build/bench/generate_demo_camp "$demo.new/KDB.mdb" --try-out
    mv "$demo.new" "$demo"
  fi
  set -- --data-dir "$demo" "$@"
fi
exec build/src/app/halvern "$@"
