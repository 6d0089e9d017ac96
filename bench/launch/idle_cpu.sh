#!/usr/bin/env bash
# Idle CPU in a window under Xvfb: each program is launched, left to settle, then its CPU is
# counted untouched (Pimbo's title screen with its decorations moving; Tux Paint's canvas;
# GCompris's menu), then with every window of the program unmapped (hidden).
#
#   bash bench/launch/idle_cpu.sh [build dir]      (default: build/release)
#
# Environment: SETTLE_S (default 12), CPU_S (default 15), RENDERER (Pimbo's --renderer,
# default auto). Needs xvfb-run and xdotool; the peers are measured when installed (the
# Debian packages tuxpaint and gcompris-qt). Not a test: it reads the wall clock.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [[ "${IDLE_CPU_INNER:-}" != 1 ]]; then
  build="$(cd "${1:-$root/build/release}" && pwd)"
  IDLE_CPU_INNER=1 BUILD="$build" exec xvfb-run -a -s "-screen 0 1280x720x24" bash "${BASH_SOURCE[0]}"
fi

settle="${SETTLE_S:-12}"
span="${CPU_S:-15}"
ticks="$(getconf CLK_TCK)"
work="$(mktemp -d "${TMPDIR:-/tmp}/idle-cpu-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# The process and every descendant.
tree() {
  local pid
  for pid in "$@"; do
    echo "$pid"
    tree $(pgrep -P "$pid" || true)
  done
}

# User plus system clock ticks of the tree so far.
cpu_ticks() {
  local total=0 pid fields
  for pid in $(tree "$1"); do
    fields="$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null)" || continue
    read -r -a stat <<<"$fields"
    total=$((total + stat[11] + stat[12]))
  done
  echo "$total"
}

# Per cent of one core over the next $span seconds.
cpu_pct() {
  local before after
  before="$(cpu_ticks "$1")"
  sleep "$span"
  after="$(cpu_ticks "$1")"
  awk -v d=$((after - before)) -v t="$ticks" -v s="$span" 'BEGIN { printf "%.1f", 100 * d / t / s }'
}

hide_windows() {
  local window
  for window in $(xdotool search --pid "$1" 2>/dev/null || true); do
    xdotool windowunmap "$window" 2>/dev/null || true
  done
}

# Starts a program with its own home; the process id lands in $launched.
launch() {
  local home="$1"
  shift
  mkdir -p "$home/runtime"
  chmod 700 "$home/runtime"
  HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CACHE_HOME="$home/.cache" XDG_CONFIG_HOME="$home/.config" \
    XDG_DATA_HOME="$home/.local/share" "$@" >>"$home/log" 2>&1 </dev/null &
  launched=$!
  sleep "$settle"
}

# As a window manager closes a program; one that does not go is killed.
stop() {
  kill "$1" 2>/dev/null || true
  for _ in 1 2 3 4 5 6; do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.5
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# measure NAME -- program args...: settled, then hidden.
measure() {
  local name="$1"
  shift 2
  local moving hidden
  launch "$work/$name" "$@"
  moving="$(cpu_pct "$launched")"
  hide_windows "$launched"
  sleep 1
  hidden="$(cpu_pct "$launched")"
  stop "$launched"
  printf "%-10s %18s %18s\n" "$name" "$moving" "$hidden"
}

printf "%-10s %18s %18s\n" program "settled CPU %" "hidden CPU %"
pimbo=("$BUILD/app/pimbo" --scene Start --size 1280x720 --data-dir "$work/data")
[[ -n "${RENDERER:-}" ]] && pimbo+=(--renderer "$RENDERER")
measure Pimbo -- "${pimbo[@]}"
if command -v tuxpaint >/dev/null; then
  measure TuxPaint -- tuxpaint --nosound --windowed --1280x720
else
  echo "TuxPaint   not installed"
fi
if [[ -x /usr/games/gcompris-qt ]]; then
  measure GCompris -- /usr/games/gcompris-qt --mute --window
else
  echo "GCompris   not installed"
fi
