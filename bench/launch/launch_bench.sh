#!/usr/bin/env bash
# Start-up time and resident memory of Pimbo beside Tux Paint and GCompris, under one Xvfb.
#
#   bash bench/launch/launch_bench.sh [build dir]      (default: build/release)
#
# Environment: RUNS (default 5), OUT (default <build dir>/launch_bench), WATCH_MS (default 20000).
# Needs xvfb-run; installs tuxpaint and gcompris-qt when missing (as root). Not a test:
# it reads the wall clock and takes minutes.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [[ "${LAUNCH_BENCH_INNER:-}" != 1 ]]; then
  build="$(cd "${1:-$root/build/release}" && pwd)"
  out="${OUT:-$build/launch_bench}"
  if [[ ! -x "$build/app/pimbo" || ! -d "$build/content/Sprites" ]]; then
    echo "launch_bench: $build holds no built pimbo and content; build them first:" >&2
    echo "  cmake -S $root -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release" >&2
    echo "  cmake --build $build --target pimbo content" >&2
    exit 2
  fi
  missing=()
  command -v xvfb-run >/dev/null || missing+=(xvfb)
  command -v tuxpaint >/dev/null || missing+=(tuxpaint)
  [[ -x /usr/games/gcompris-qt ]] || missing+=(gcompris-qt)
  command -v convert >/dev/null || missing+=(imagemagick)
  if ((${#missing[@]})); then
    echo "launch_bench: installing ${missing[*]}"
    apt-get install -y "${missing[@]}" >/dev/null
  fi
  mkdir -p "$out"
  if [[ ! -x "$out/screen_settle" || "$here/screen_settle.cpp" -nt "$out/screen_settle" ]]; then
    c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$here/screen_settle.cpp" -o "$out/screen_settle" -lX11 -lXext
  fi
  LAUNCH_BENCH_INNER=1 BUILD="$build" OUT="$out" \
    exec xvfb-run -a -s "-screen 0 1280x720x24" bash "${BASH_SOURCE[0]}"
fi

runs="${RUNS:-5}"
watch="${WATCH_MS:-20000}"
results="$OUT/results.tsv"
printf "program\trun\tfirst_ms\tdrawn_ms\tsettled_ms\tidle_share\trss_kib\n" >"$results"

# A fresh home, data folder and runtime folder per launch, so no cache or saved state
# from an earlier run speeds the program up. The XDG folders are named outright because
# Mesa finds its shader cache through the password file's home, not through HOME.
fresh_dir() {
  local dir="$OUT/homes/$1-$2"
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/data" "$dir/runtime"
  chmod 700 "$dir/runtime"
  echo "$dir"
}

measure() {
  local name="$1" run="$2" dir="$3"
  shift 3
  local line
  line="$(HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CACHE_HOME="$dir/home/.cache" \
    XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
    "$OUT/screen_settle" --watch-ms "$watch" --shot "$OUT/$name.ppm" \
    --timeline "$OUT/$name-$run.timeline" -- "$@" 2>>"$OUT/$name.log" </dev/null)" || true
  echo "$name run $run: $line"
  local first drawn settled idle rss
  first="$(sed -n 's/.*first_ms=\([-0-9]*\).*/\1/p' <<<"$line")"
  drawn="$(sed -n 's/.*drawn_ms=\([-0-9]*\).*/\1/p' <<<"$line")"
  settled="$(sed -n 's/.*settled_ms=\([-0-9]*\).*/\1/p' <<<"$line")"
  idle="$(sed -n 's/.*idle_share=\([.0-9]*\).*/\1/p' <<<"$line")"
  rss="$(sed -n 's/.*rss_kib=\([0-9]*\).*/\1/p' <<<"$line")"
  printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\n" "$name" "$run" "${first:--1}" "${drawn:--1}" "${settled:--1}" \
    "${idle:-0}" "${rss:-0}" >>"$results"
}

: >"$OUT/pimbo.log"
: >"$OUT/tuxpaint.log"
: >"$OUT/gcompris.log"
# The programs take turns run by run, so a slow spell of the machine touches all three alike.
for run in $(seq 1 "$runs"); do
  dir="$(fresh_dir pimbo "$run")"
  measure pimbo "$run" "$dir" "$BUILD/app/pimbo" --scene Start --data-dir "$dir/data" --size 1280x720
  dir="$(fresh_dir tuxpaint "$run")"
  measure tuxpaint "$run" "$dir" tuxpaint --nosound --windowed --1280x720
  dir="$(fresh_dir gcompris "$run")"
  measure gcompris "$run" "$dir" /usr/games/gcompris-qt --mute --window
done

for name in pimbo tuxpaint gcompris; do
  [[ -f "$OUT/$name.ppm" ]] && convert "$OUT/$name.ppm" "$OUT/$name.png" && rm "$OUT/$name.ppm"
done
rm -rf "$OUT/homes"
echo
python3 "$here/summarise.py" "$results" | tee "$OUT/summary.txt"
echo "screenshots of the last run: $OUT/{pimbo,tuxpaint,gcompris}.png"
