#!/usr/bin/env bash
# The sticker book's peak resident memory, headless: every "Animals" sticker won, the strip
# scrolled end to end (tests/scripts/sticker_book_scroll.script), once drawing only for the
# script's screenshots and once drawing every frame as a window does.
#
#   bash bench/game/sticker_book_memory.sh [BUILD_DIR] [WxH]
set -euo pipefail
build=${1:-build/release}
size=${2:-1280x720}
here=$(cd "$(dirname "$0")/../.." && pwd)
content=$build/content
work=$(mktemp -d "${TMPDIR:-/tmp}/sticker_book_memory_XXXXXX")
trap 'rm -rf "$work"' EXIT

for mode in screenshots every-frame; do
  data=$work/$mode
  mkdir -p "$data"
  sqlite3 "$data/prefs.sqlite" "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"
  for s in "$content"/StickerData/Animals/*.sticker.json; do
    sqlite3 "$data/prefs.sqlite" \
      "INSERT INTO prefs VALUES ('unlockedSticker_$(basename "$s" .sticker.json)', 1)"
  done
  flags=(--headless --scene MainMenu --seed 1 --size "$size" --data-dir "$data" --record "$data/record"
         --content "$content" --script "$here/tests/scripts/sticker_book_scroll.script")
  [ "$mode" = every-frame ] && flags+=(--draw-every-frame)
  /usr/bin/time -f "%M" -o "$work/$mode.kib" "$build/app/pimbo" "${flags[@]}" >/dev/null 2>"$work/$mode.log" ||
    { echo "sticker book ($mode) failed:"; tail -5 "$work/$mode.log"; exit 1; }
  printf 'sticker book %s, drawing %-12s peak resident %.1f MiB\n' "$size" "$mode:" \
    "$(awk '{print $1 / 1024}' "$work/$mode.kib")"
done
