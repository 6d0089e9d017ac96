#!/usr/bin/env bash
# Installs every Debian package that building, testing, benchmarking and playing
# Pimbo needs. Safe to run again: apt skips what is already there.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev libtweeny-dev
  # the fuzz preset: clang 19 with libFuzzer and its sanitiser runtimes
  clang-19 libfuzzer-19-dev libclang-rt-19-dev
  # engine: window, drawing, text, audio, video, store, web, json, command line
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libcli11-dev
  fonts-dejavu-core
  # content build: vector art to sprites, sounds, the intro clip
  librsvg2-dev libcairo2-dev libpng-dev espeak-ng ffmpeg sox
  # the in-house ad network's reference server, and the HTTPS server of the web tests
  libcpp-httplib-dev libssl-dev
  # the tests' own certificate authority, made at test time
  openssl
  # checking what the install puts in place, and the Debian package
  desktop-file-utils appstream dpkg-dev file
  # a real window without a display, and its screenshots; OpenGL there on the CPU (Mesa)
  xvfb xauth x11-utils libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  # peers the benchmarks measure beside us, and hiding a window for the idle figure
  time hyperfine xdotool
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
echo "setup: all packages present"
