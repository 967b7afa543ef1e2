#!/usr/bin/env bash
# Builds the benchmark (Release) and runs it on a freshly generated demo camp. Arguments go to
# Google Benchmark (e.g. --benchmark_filter=Room). Set HALVERN_DEMO_DB=/path/camp.mdb to keep the
# generated camp there and reuse it on later runs (delete it after changing the schema).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" --target camp_benchmark generate_demo_camp
exec build-bench/bench/camp_benchmark "$@"
