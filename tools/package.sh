#!/usr/bin/env bash
# Builds the release preset and makes the Debian package from it (set-up included):
# build/release/package/pimbo_<version>_<architecture>.deb, its dependencies declared.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset release
cmake --build --preset release
(cd build/release && cpack -G DEB)
ls build/release/package/pimbo_*.deb
