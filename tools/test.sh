#!/usr/bin/env bash
# Builds Pimbo and runs every test, from a fresh Debian machine (setup included).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake --preset release -DPIMBO_WERROR=$werror
cmake --build --preset release
ctest --preset release --label-exclude xvfb -j "$(nproc)"
# The one test that needs a real window runs under a virtual display.
if ctest --preset release -N -L xvfb | grep -q "Total Tests: [1-9]"; then
  xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset release -L xvfb
fi
# The program alone under the address and undefined-behaviour sanitisers plays ten levels in a
# row (on the release build's content); a sanitiser report, a leak included, fails the run.
cmake --preset asan-program -DPIMBO_WERROR=$werror
cmake --build --preset asan-program
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan_suppressions.txt" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
build/release/bench/soak/soak_bench --levels 10 --program build/asan-program/app/pimbo --content build/release/content
