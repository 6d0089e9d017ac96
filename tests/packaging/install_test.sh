#!/usr/bin/env bash
# Installs the build under a temporary prefix, checks what lands there, and plays the headless
# demo with the installed program, away from the build tree.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR APP_ID ICON_SIZE...
set -euo pipefail
build=$1 source=$2 id=$3
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/pimbo_install_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(tail -5 "$work/install.log")"

for file in bin/pimbo lib/pimbo/pimbo_video_codec.so share/pimbo/content/ThemesData/Animals.theme.json \
  "share/applications/$id.desktop" "share/metainfo/$id.metainfo.xml" share/man/man6/pimbo.6.gz \
  "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$prefix/$file" ] || fail "nothing installed at $file"
done
for size in "$@"; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
  file "$png" | grep -q "PNG image data, $size x $size" || fail "no $size x $size icon: $(file "$png")"
done
[ ! -e "$prefix/share/pimbo/content/ContactSheets" ] || fail "the contact sheets were installed"
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" ||
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
gzip -dc "$prefix/share/man/man6/pimbo.6.gz" | grep -q '^\.SH OPTIONS' || fail "the man page has no options"

# The program knows no path of the build tree: without its installed content it refuses to run.
! grep -qF "$build/content" "$prefix/bin/pimbo" || fail "the program names the build's content folder"
mv "$prefix/share/pimbo/content" "$work/content"
status=0
(cd "$work" && "$prefix/bin/pimbo" content check >"$work/no_content.log" 2>&1) || status=$?
[ "$status" = 2 ] && grep -q "no content found beside the program" "$work/no_content.log" ||
  fail "without its content the program said ($status): $(cat "$work/no_content.log")"
mv "$work/content" "$prefix/share/pimbo/content"

cd "$work"
"$prefix/bin/pimbo" --headless --script "$source/tests/scripts/play_demo.script" --record "$work/record" \
  --data-dir "$work/data" >"$work/demo.log" 2>&1 || fail "the demo failed: $(tail -5 "$work/demo.log")"
[ -f "$work/record/10_sticker_book.png" ] || fail "the demo did not reach the sticker book"
grep -q "Video: decoding with $prefix/lib/pimbo/pimbo_video_codec.so" "$work/record/log.txt" ||
  fail "the installed program did not decode with its own video module"
! grep -q '^DEBUG' "$work/demo.log" || fail "a normal run printed debug lines: $(head -3 "$work/demo.log")"
echo "installed under $prefix and played the demo"
