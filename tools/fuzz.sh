#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in build-fuzz/ and
# runs each for a while from its seeds, its kept inputs and its corpus of earlier runs.
#   tools/fuzz.sh                      every target for 20 s (the test pass runs this)
#   FUZZ_SECONDS=600 tools/fuzz.sh     the longer run; FUZZ_TARGETS="midi state" picks targets
# A crash input is left in build-fuzz/crash/<target>/: keep it under tests/fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-20}
targets=${FUZZ_TARGETS:-"lists bank settings midi state composition network_frames network_records relay temperament_file"}
export CCACHE_BASEDIR=$root CCACHE_SLOPPINESS=time_macros

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DLIRVANE_PLUGINS=OFF -DLIRVANE_BENCH=OFF -DLIRVANE_FUZZ=ON > /dev/null
cmake --build build-fuzz -j"$(nproc)" --target $(for t in $targets; do echo "fuzz_$t"; done)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in $targets; do
  corpus=build-fuzz/corpus/$t crash=build-fuzz/crash/$t log=build-fuzz/log/$t.txt
  mkdir -p "$corpus" "$crash" build-fuzz/log
  seeds=(tests/fuzz/regressions/$t)
  [ -d tests/fuzz/seeds/$t ] && seeds+=(tests/fuzz/seeds/$t)
  # The bank's seeds are the default bank's own files.
  [ "$t" = bank ] && seeds+=(build-fuzz/bank/Tandrel/Synth/data)
  build-fuzz/tests/fuzz/fuzz_$t -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$crash/" "$corpus" "${seeds[@]}" > "$log" 2>&1 || true
  # The last status line: runs, coverage (cov: edges, ft: features), corpus.
  echo "fuzz_$t, $seconds s: $(grep -aE '^#[0-9]+' "$log" | tail -n 1)"
  if [ -n "$(ls -A "$crash")" ]; then
    grep -aE "ERROR|SUMMARY|runtime error|deadly signal|timeout" "$log" | head -n 5 >&2
    echo "fuzz_$t found a fault: see $crash/ and $log" >&2
    exit 1
  fi
done
echo "fuzz targets ran clean"
