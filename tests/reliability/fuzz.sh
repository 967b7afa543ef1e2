#!/usr/bin/env bash
# Fuzzes each target for the given seconds (first argument, default 10) and prints the
# executions of each, per second and in all. Targets (see FuzzTargets in TextFuzz.cpp): the pure
# functions (dialect, literal, collation, format, date), hostile text through the saves (saves)
# and the restore check on damaged camp files (restore); HALVERN_FUZZ_TARGETS="a b" picks some.
# With clang: libFuzzer, coverage-guided, with AddressSanitizer and UndefinedBehaviorSanitizer
# (any report stops the target), built in ${HALVERN_FUZZ_BUILD:-build-fuzz}. Without clang: the
# seeded random mutator of a normal build (build-rel).
# The committed corpus (corpus/ and corpus/<target>/) is read, never written: new inputs go to a
# temporary folder; HALVERN_FUZZ_KEEP=1 merges those that add coverage into corpus/<target>/
# (libFuzzer -merge=1). A fault prints the properties that failed and the input; libFuzzer also
# keeps it as crash-* in the current folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-10}
targets=${HALVERN_FUZZ_TARGETS:-dialect literal collation format date ini saves restore}
corpus=tests/reliability/corpus
jobs=${HALVERN_FUZZ_JOBS:-$(nproc)}
export QT_LOGGING_RULES="halvern.*=false"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if command -v clang++ >/dev/null 2>&1; then
  build=${HALVERN_FUZZ_BUILD:-build-fuzz}
  # A build folder made before is used as it is.
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DHALVERN_BENCH=OFF -DHALVERN_FUZZ=ON \
      -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer" \
      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build "$build" -j"$jobs" --target text_fuzz_libfuzzer
  fuzzer=$build/tests/reliability/text_fuzz_libfuzzer
else
  build=build-rel
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -DHALVERN_BENCH=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target text_fuzz
  fuzzer=
fi
# Qt keeps a few allocations until exit: leaks are not what this looks for.
# Short allocation stacks and a small quarantine: about a third more executions.
export ASAN_OPTIONS=detect_leaks=0:malloc_context_size=4:quarantine_size_mb=32
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
total=0
failed=
for target in $targets; do
  corpora=("$corpus")
  [ -d "$corpus/$target" ] && corpora+=("$corpus/$target")
  log=$work/$target.log
  start=$(date +%s.%N)
  if [ -n "$fuzzer" ]; then
    mkdir -p "$work/$target"
    if ! "$fuzzer" --target="$target" -max_total_time="$seconds" -dict=tests/reliability/fuzz.dict \
      -max_len=1024 -print_final_stats=1 "$work/$target" "${corpora[@]}" >"$log" 2>&1; then
      failed="$failed $target"
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    if [ -n "${HALVERN_FUZZ_KEEP:-}" ] && [ -z "$failed" ]; then
      # Kept: the new inputs that reach code the committed ones do not (branches, not counts).
      base=$work/$target-base
      mkdir -p "$base" "$corpus/$target"
      find "${corpora[@]}" -maxdepth 1 -type f -exec cp {} "$base" \;
      ls "$base" >"$work/$target-before"
      "$fuzzer" --target="$target" -merge=1 -use_counters=0 "$base" "$work/$target" >>"$log" 2>&1
      { ls "$base" | grep -vxF -f "$work/$target-before" || true; } | while read -r name; do
        cp "$base/$name" "$corpus/$target/"
      done
    fi
  else
    if ! "$build"/tests/reliability/text_fuzz --target "$target" --seconds "$seconds" \
      "${corpora[@]}" >"$log" 2>&1; then
      failed="$failed $target"
    fi
    runs=$(sed -n 's/.*: \([0-9]*\) executions in.*/\1/p' "$log")
  fi
  elapsed=$(echo "$(date +%s.%N) - $start" | bc)
  runs=${runs:-0}
  total=$((total + runs))
  printf '%-10s %10d executions in %5.1f s: %8.0f a second\n' "$target" "$runs" "$elapsed" \
    "$(echo "$runs / $elapsed" | bc -l)"
done
echo "in all: $total executions"
if [ -n "$failed" ]; then
  for target in $failed; do
    echo "--- $target failed:"
    grep -v '^#\|^INFO\|^stat::' "$work/$target.log" | tail -40
  done
  exit 1
fi
