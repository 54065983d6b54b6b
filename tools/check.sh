#!/usr/bin/env bash
# Installs what is missing, checks the code style and the layering of includes, builds everything
# with warnings as errors (VEMO_WERROR), AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# every test (the install check too; each headless test program as one ctest test); then the flow
# and platform tests again with ThreadSanitizer.
# Usage: tools/check.sh [build-dir]   (default: build-check)
#        VEMO_CHECK_OPTIMISED=5 tools/check.sh   also the display label 5 times on a RelWithDebInfo
#        build (build-dir-rel; see the end of this file)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-check}
jobs=$(nproc)
# A compiler cache, where one is installed, makes a second run on the same machine quick.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache} CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi

tools/bootstrap.sh
tools/check_format.sh
tools/check_layers.py
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DVEMO_WERROR=ON -DVEMO_SANITIZE=ON -DVEMO_BUILD_BENCH=ON -DVEMO_TEST_PER_PROGRAM=ON >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# The web-engine tests wrap themselves in xvfb-run (see tests/CMakeLists.txt).
ctest --test-dir "$build" -j "$jobs" --output-on-failure

# The payment flow (the demo included) and the platform's queues once more under ThreadSanitizer.
# The toolkit's and the real web engine's own threads are not instrumented, so this build leaves
# out the display and the engine (their tests stay out of this run, and nothing here uses them).
cmake -S . -B "$build-tsan" -DCMAKE_BUILD_TYPE=Debug -DVEMO_WERROR=ON -DVEMO_TSAN=ON -DVEMO_TEST_PER_PROGRAM=ON \
  -DVEMO_DISPLAY=OFF -DVEMO_WEB_ENGINE=OFF >/dev/null
cmake --build "$build-tsan" -j "$jobs" --target test_flow test_platform vemo-demo
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tools/tsan.supp} \
  ctest --test-dir "$build-tsan" -L 'flow|platform' -LE webengine -j "$jobs" --output-on-failure

# Opt-in, not in CI (it builds the project a third time): VEMO_CHECK_OPTIMISED=N runs the display
# label N times in a row (1 once) on an optimised build too. The display tests play a person against
# the toolkit's frame clock; a test that races a frame (input sent before the frame that shows its
# target) passes on the sanitizers' slow build and fails where the code runs several times faster.
optimised=${VEMO_CHECK_OPTIMISED:-0}
if [[ "$optimised" =~ ^[0-9]+$ ]] && ((optimised > 0)); then
  cmake -S . -B "$build-rel" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_WERROR=ON -DVEMO_BUILD_BENCH=ON >/dev/null
  cmake --build "$build-rel" -j "$jobs"
  ctest --test-dir "$build-rel" -L display -j "$jobs" --repeat until-fail:"$optimised" --output-on-failure
fi
