#!/usr/bin/env bash
# Fuzzes hostile text against the literal helpers, the dialect layer and every save that stores
# text, for about a minute (first argument: seconds, default 60).
# With clang: libFuzzer, coverage-guided, with AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-fuzz. Without clang: the seeded random mutator of a normal build (build-rel).
# The committed corpus is read, never written: new inputs go to a temporary folder. A fault
# prints the properties that failed and the input; libFuzzer also keeps it as crash-* here.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-60}
corpus=tests/reliability/corpus
jobs=$(nproc)
if command -v clang++ >/dev/null 2>&1; then
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DHALVERN_BENCH=OFF -DHALVERN_FUZZ=ON \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-fuzz -j"$jobs" --target text_fuzz_libfuzzer
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  # Qt keeps a few allocations until exit: leaks are not what this looks for.
  ASAN_OPTIONS=detect_leaks=0 QT_LOGGING_RULES="halvern.*=false" \
    build-fuzz/tests/reliability/text_fuzz_libfuzzer -max_total_time="$seconds" \
    -dict=tests/reliability/fuzz.dict -max_len=4096 -print_final_stats=1 "$work" "$corpus"
else
  cmake -S . -B build-rel -DHALVERN_BENCH=OFF >/dev/null
  cmake --build build-rel -j"$jobs" --target text_fuzz
  QT_LOGGING_RULES="halvern.*=false" build-rel/tests/reliability/text_fuzz --seconds "$seconds" "$corpus"
fi
