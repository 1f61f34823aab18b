#!/usr/bin/env bash
# Builds everything and runs every test: the unit, in-process and host tests (the host tests load the built
# VST3 and LV2 bundles; editors are drawn under Xvfb), then the platform-free libraries again under
# AddressSanitizer and UndefinedBehaviorSanitizer, runs the fuzz targets briefly, and checks that the benchmarks run.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
export CCACHE_BASEDIR=$root CCACHE_SLOPPINESS=time_macros

# A failing pass prints its failures' outputs again at its end, where the reader of a long log looks first.
failed() {
  tools/failed_tails.py "$1"
  exit 1
}

# The package list installed must leave a musician's JACK 2 in place.
tools/check_jack_kept.sh
tools/build.sh
xvfb-run -a -s "-screen 0 3200x3400x24 -noreset" \
  ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600 -LE host || failed build
# The host tests have an X server of their own, where no other test's window opens over their editors. Each
# places its editor on its own part of a wide screen, so they can run side by side; the tests that click
# have a band of their own below, and take turns to click.
xvfb-run -a -s "-screen 0 3200x3400x24 -noreset" \
  ctest --test-dir build -j"$jobs" --output-on-failure --timeout 600 -L host || failed build

cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIRVANE_PLUGINS=OFF -DLIRVANE_SANITIZE=ON -DLIRVANE_BENCH=OFF
cmake --build build-san -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san -j"$jobs" --output-on-failure --timeout 600 || failed build-san

# The plug-in code under AddressSanitizer: the in-process tests that create, automate and destroy instances
# from several threads, the composer playing through instances while one of them goes, and the control
# panel through its harness in each edition. Only the listed test binaries are built (JUCE's code is
# compiled once more for each edition they use).
san_plugin_tests=(processor_stress_tests processor_synth_tests composer_instances_tests gui_synth_tests gui_dovozo_tests
                  gui_analyzer_tests display_tests netplot_view_tests gui_windows_tests gui_temperament_tests
                  gui_chord_tests)
cmake -S . -B build-san-plugins -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLIRVANE_SANITIZE=ON -DLIRVANE_SANITIZERS=address -DLIRVANE_BENCH=OFF
cmake --build build-san-plugins -j"$jobs" --target "${san_plugin_tests[@]}"
san_regex=$(printf '%s|' "${san_plugin_tests[@]}")
# The panel's call-out boxes need a display: the pass has its own Xvfb.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  ctest --test-dir build-san-plugins -j"$jobs" --output-on-failure --timeout 900 -L "${san_regex%|}" || failed build-san-plugins

# Every fuzz target for a short while (clang, both sanitizers; FUZZ_SECONDS=600 tools/fuzz.sh runs longer).
tools/fuzz.sh

# A short pass over every benchmark: they must run; their figures are for reading, not for passing.
build/bench/lirvane_bench --benchmark_min_time=0.001 > build/bench_smoke.txt
echo "all tests passed"
