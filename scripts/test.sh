#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit tests and the end-to-end tests,
# which start their own X servers (Xvfb) and drive the real program; then the
# unit tests under sanitizers, and the fuzz targets for a short run each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DTOUCHTEST_TESTS=ON
# The Debian package, which one end-to-end test unpacks and runs.
"$root/scripts/package.sh"
(cd "$root/build" && ctest --output-on-failure -j "$(nproc)")
# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
"$root/scripts/sanitize.sh"
# The fuzz targets, briefly, under the same sanitizers.
"$root/scripts/fuzz.sh"
