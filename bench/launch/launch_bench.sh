#!/usr/bin/env bash
# Start-up time, memory and idle CPU of Pimbo beside Tux Paint and GCompris, under one Xvfb,
# for a first launch and for a returning user, all three judged by the same screen rule.
#
#   bash bench/launch/launch_bench.sh [build dir]      (default: build/release)
#
# Environment: RUNS (default 5), OUT (default <build dir>/launch_bench), WATCH_MS (default
# 20000), CPU_MS (default 20000). Needs xvfb-run; installs the peers, ImageMagick and the
# XTest headers when missing (as root). Not a test: it reads the wall clock and takes about
# five minutes a run.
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
  [[ -x /usr/bin/convert ]] || missing+=(imagemagick)
  [[ -f /usr/include/X11/extensions/XTest.h ]] || missing+=(libxtst-dev)
  if ((${#missing[@]})); then
    echo "launch_bench: installing ${missing[*]}"
    apt-get install -y "${missing[@]}" >/dev/null
  fi
  mkdir -p "$out"
  if [[ ! -x "$out/screen_settle" || "$here/screen_settle.cpp" -nt "$out/screen_settle" ]]; then
    c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "$here/screen_settle.cpp" -o "$out/screen_settle" -lX11 -lXext -lXtst
  fi
  LAUNCH_BENCH_INNER=1 BUILD="$build" OUT="$out" \
    exec xvfb-run -a -s "-screen 0 1280x720x24" bash "${BASH_SOURCE[0]}"
fi

runs="${RUNS:-5}"
watch="${WATCH_MS:-20000}"
cpu="${CPU_MS:-20000}"
results="$OUT/results.tsv"
printf "program\tlaunch\trun\tfirst_ms\tdrawn_ms\ttap_ms\tsettled_ms\tidle_share\trss_kib\tpss_kib\tcpu_pct\n" \
  >"$results"

# One home, data folder and runtime folder per program and run: empty for the first launch,
# then as that launch left it for the returning user's. The XDG folders are named outright
# because Mesa finds its shader cache through the password file's home, not through HOME.
fresh_dir() {
  local dir="$OUT/homes/$1-$2"
  rm -rf "$dir"
  mkdir -p "$dir/home" "$dir/data" "$dir/runtime"
  chmod 700 "$dir/runtime"
  echo "$dir"
}

# measure NAME LAUNCH RUN DIR [screen_settle options] -- program args...
measure() {
  local name="$1" launch="$2" run="$3" dir="$4"
  shift 4
  local options=()
  while [[ "$1" != "--" ]]; do
    options+=("$1")
    shift
  done
  local line
  line="$(HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CACHE_HOME="$dir/home/.cache" \
    XDG_CONFIG_HOME="$dir/home/.config" XDG_DATA_HOME="$dir/home/.local/share" \
    "$OUT/screen_settle" --watch-ms "$watch" --cpu-ms "$cpu" --shot "$OUT/$name-$launch.ppm" \
    --timeline "$OUT/$name-$launch-$run.timeline" "${options[@]}" "$@" 2>>"$OUT/$name.log" </dev/null)" || true
  echo "$name $launch run $run: $line"
  local fields=()
  for key in first_ms drawn_ms tap_ms settled_ms idle_share rss_kib pss_kib cpu_pct; do
    local value
    value="$(sed -n "s/.* *$key=\([-.0-9]*\).*/\1/p" <<<" $line")"
    fields+=("${value:--1}")
  done
  (IFS=$'\t'; printf "%s\n" "$name"$'\t'"$launch"$'\t'"$run"$'\t'"${fields[*]}") >>"$results"
}

pimbo() { measure pimbo "$1" "$run" "$2" "${@:3}" "$BUILD/app/pimbo" --scene Start --data-dir "$2/data" --size 1280x720; }
tuxpaint() { measure tuxpaint "$1" "$run" "$2" -- tuxpaint --nosound --windowed --1280x720; }
gcompris() { measure gcompris "$1" "$run" "$2" -- /usr/games/gcompris-qt --mute --window; }

: >"$OUT/pimbo.log"
: >"$OUT/tuxpaint.log"
: >"$OUT/gcompris.log"
# The programs take turns, so a slow spell of the machine touches all three alike. Each
# program's first launch is quit as a window manager would (SIGTERM) and leaves its home
# for the returning user's launches. The tap falls in the middle of the screen.
for run in $(seq 1 "$runs"); do
  pimbo_dir="$(fresh_dir pimbo "$run")"
  tuxpaint_dir="$(fresh_dir tuxpaint "$run")"
  gcompris_dir="$(fresh_dir gcompris "$run")"
  pimbo first "$pimbo_dir" --
  tuxpaint first "$tuxpaint_dir"
  gcompris first "$gcompris_dir"
  pimbo returning "$pimbo_dir" --
  tuxpaint returning "$tuxpaint_dir"
  gcompris returning "$gcompris_dir"
  pimbo returning-tap "$pimbo_dir" --tap-when-drawn 640,360 --
done

for shot in "$OUT"/*.ppm; do
  [[ -f "$shot" ]] && convert "$shot" "${shot%.ppm}.png" && rm "$shot"
done
rm -rf "$OUT/homes"
echo
python3 "$here/summarise.py" "$results" | tee "$OUT/summary.txt"
echo "screenshots of the last run: $OUT/<program>-<launch>.png"
