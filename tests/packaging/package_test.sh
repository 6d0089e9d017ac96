#!/usr/bin/env bash
# Makes the Debian package from the build, checks the dependencies it declares, unpacks it into
# an empty root and plays the headless demo with the program from there.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1 source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/pimbo_package_test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -5 "$work/cpack.log")"
deb=$(ls "$work"/out/pimbo_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 libavformat libavcodec \
  libswscale libavutil libsqlite3-0 libcurl4 fonts-dejavu-core; do
  grep -q "$package" <<<"$depends" || fail "the package does not depend on $package: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"

dpkg-deb -x "$deb" "$work/root"
cd "$work"
"$work/root/usr/bin/pimbo" --headless --script "$source/tests/scripts/play_demo.script" --record "$work/record" \
  --data-dir "$work/data" >"$work/demo.log" 2>&1 || fail "the packaged demo failed: $(tail -5 "$work/demo.log")"
[ -f "$work/record/10_sticker_book.png" ] || fail "the packaged demo did not reach the sticker book"
echo "made $(basename "$deb") and played the demo from it"
