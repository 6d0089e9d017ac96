#!/usr/bin/env bash
# Start-up time of the program to its first drawn frame (headless: start, load the
# first scene, draw one frame, quit), over repeated runs with hyperfine.
set -euo pipefail
build=${1:-build/release}
script=$(mktemp)
echo "quit" > "$script"
data=$(mktemp -d)
hyperfine --warmup 2 --runs 15 "$build/app/pimbo --headless --script $script --data-dir $data"
rm -rf "$script" "$data"
