#!/usr/bin/env bash
# Kills Pimbo at random moments while it saves, as many times as asked (default 2000), and
# checks after every kill that its files are whole; then the full-disk and read-only cases.
# Usage: tools/crash_test.sh [KILLS] [SEED]   (a release build first: cmake --build --preset release)
set -euo pipefail
cd "$(dirname "$0")/.."
tests=build/release/tests/app/crash_safety_tests
if [ ! -x "$tests" ]; then
  echo "crash_test.sh: $tests is not built; run cmake --build --preset release first" >&2
  exit 2
fi
mkdir -p "${TMPDIR:-/tmp}"
PIMBO_CRASH_KILLS="${1:-2000}" PIMBO_CRASH_SEED="${2:-$RANDOM}" "$tests" --gtest_filter='CrashSafety.*'
