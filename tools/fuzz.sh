#!/usr/bin/env bash
# Builds the fuzz preset and runs its libFuzzer targets.
#
#   tools/fuzz.sh [--merge] [SECONDS] [TARGET...]
#
# Each target (default: all) runs SECONDS (default 60; 0 only merges) on JOBS workers
# (default 6, so that others can build beside it) from its kept corpus in
# tests/fuzz/corpora/<target>, with seeds taken from the built content (build/release),
# the test fixtures, the scripts and a saved-data file the sticker book writes. New
# inputs collect in build/fuzz/work/<target>; anything that crashes, leaks or hangs is kept
# in build/fuzz/findings/<target>/ and the run goes on. With --merge, the kept corpus is then
# replaced by the smallest set of inputs that reaches every edge it and the work folder did;
# inputs named finding-* (each once a crash, now fixed) are always kept.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export TMPDIR=${TMPDIR:-/tmp}

merge=0
if [ "${1:-}" = "--merge" ]; then
  merge=1
  shift
fi
seconds=${1:-60}
shift || true
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=(saved_data json_tool content_manifests settings script_lines server_reply); fi
jobs=${JOBS:-6}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer || true)
export ASAN_SYMBOLIZER_PATH=$symbolizer
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# Real files of each kind the target reads.
seed() {
  local target=$1 out=build/fuzz/seeds/$1
  rm -rf "$out"
  mkdir -p "$out"
  local content=build/release/content
  case $target in
    saved_data)
      # A board the sticker book saved after ten stickers were placed (its screenshots go
      # to the record folder, which goes with the rest).
      if [ -x build/release/app/pimbo ]; then
        local data
        data=$(mktemp -d)
        build/release/app/pimbo --headless --scene Gameplay --theme Animals --level 0 --seed 1 --data-dir "$data" \
          --record "$data/record" --script tests/scripts/sticker_book_place.script >/dev/null 2>&1 || true
        cp "$data"/*.jvt "$out" 2>/dev/null || true
        rm -rf "$data"
      fi ;;
    json_tool | content_manifests)
      find "$content" tests/fixtures/catalogue -name '*.json' -type f -size -64k 2>/dev/null |
        grep -v /ContactSheets/ | while read -r file; do cp "$file" "$out/$(echo "$file" | md5sum | cut -c1-16).json"; done ;;
    settings) cp content/settings/*.json "$out" ;;
    script_lines) cp tests/scripts/*.script tests/app/demo.script "$out" ;;
  esac
}

for target in "${targets[@]}"; do
  binary=build/fuzz/tests/fuzz/fuzz_$target
  corpus=tests/fuzz/corpora/$target
  work=build/fuzz/work/$target
  findings=build/fuzz/findings/$target
  mkdir -p "$corpus" "$work" "$findings"
  seed "$target"
  dictionary=()
  if [ "$target" != script_lines ]; then dictionary=(-dict=tests/fuzz/json.dict); fi
  # 0 seconds only merges what earlier runs found.
  if [ "$seconds" -gt 0 ]; then
    echo "fuzz: $target for ${seconds}s on $jobs workers"
    "$binary" -fork="$jobs" -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=10 -rss_limit_mb=2048 \
      -max_total_time="$seconds" -close_fd_mask=2 -artifact_prefix="$findings/" "${dictionary[@]}" \
      "$work" "$corpus" "build/fuzz/seeds/$target" >"build/fuzz/$target.log" 2>&1 || true
    grep -E '^#[0-9]+: ' "build/fuzz/$target.log" | tail -1
  fi
  if [ "$merge" -eq 1 ]; then
    # Edges alone, not how often each is taken, keep the kept corpus small; the work folder
    # keeps everything for the next run. Inputs named finding-* showed a fault once: they
    # stay whatever they cover.
    fresh=$(mktemp -d)
    "$binary" -merge=1 -use_counters=0 -close_fd_mask=2 "$fresh" "$corpus" "$work" "build/fuzz/seeds/$target" \
      >/dev/null 2>&1
    cp "$corpus"/finding-* "$fresh" 2>/dev/null || true
    rm -rf "$corpus"
    mv "$fresh" "$corpus"
    chmod 755 "$corpus"
    echo "fuzz: $target corpus kept in $corpus: $(ls "$corpus" | wc -l) files"
  fi
  echo "fuzz: $target findings: $(ls "$findings" | wc -l) in $findings"
done
