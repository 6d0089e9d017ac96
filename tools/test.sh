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
