#!/usr/bin/env bash
# Builds the Debian package into build-package/ (for the prefix /usr).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$build"/*.deb
