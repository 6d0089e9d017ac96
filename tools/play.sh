#!/usr/bin/env bash
# Plays Pimbo from a fresh Debian machine (set-up and build included): in a window
# when there is a display, else the headless demo, whose screenshots it names.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh >/dev/null
cmake --preset release >/dev/null
cmake --build --preset release --target pimbo
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/app/pimbo "$@"
fi
record="$PWD/record/demo"
build/release/app/pimbo --headless --scene Demo --script tests/app/demo.script --record "$record" "$@"
echo "No display here: played the headless demo. Its screenshots and record are in $record"
