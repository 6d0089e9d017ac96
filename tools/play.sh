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
rm -rf "$record"
build/release/app/pimbo --headless --script tests/scripts/play_demo.script --record "$record" --data-dir "$record/data" "$@"
echo "No display here: played a first launch headless, from the title to the sticker book. Its screenshots and record are in $record"
