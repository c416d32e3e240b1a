#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit tests and the end-to-end tests,
# which start their own X servers (Xvfb) and drive the real program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DTOUCHTEST_TESTS=ON
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")
# The fuzz targets, briefly, under AddressSanitizer.
"$root/scripts/fuzz.sh"
