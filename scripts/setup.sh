#!/usr/bin/env bash
# Installs every Debian package that building, running and testing touchtest need,
# skipping those already installed. Safe to run again; runs without a terminal.
set -euo pipefail

packages=(
  # build
  build-essential cmake pkg-config
  # the program: window, input and surface; text; screens and touch devices on X11; presenting on Wayland
  libsdl2-dev libpango1.0-dev libcairo2-dev libx11-dev libxext-dev libxrandr-dev libxi-dev libwayland-dev
  # fonts the texts are drawn in: Latin, Greek, Cyrillic and Arabic; Chinese, Japanese and Korean
  fonts-dejavu-core fonts-wqy-zenhei
  # tests: unit tests, a real X server, injected input, screen layout tools
  libgtest-dev googletest libxtst-dev xvfb x11-xserver-utils x11-utils
  # the package: hardening flags, and lintian, which the package test runs on it
  dpkg-dev lintian
  # real touch: a headless Weston 10 compositor with XWayland, and its library for the touch rig module
  weston libweston-10-dev xwayland
  # memory checking
  valgrind
  # the report: JSON, header-only
  nlohmann-json3-dev
  # the check's JUnit file: XML
  libxml2-dev
  # benchmarks
  libbenchmark-dev
  # fuzzing and sanitizers: clang with its runtime (libFuzzer, AddressSanitizer)
  clang libclang-rt-14-dev
  # the Windows build: mingw-w64's compiler with posix threads, and Wine, which runs its tests
  # (GoogleTest is built for it from the sources googletest installs; flock starts the wineserver)
  g++-mingw-w64-x86-64-posix wine wine64 util-linux
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo=()
if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q >&2
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
