#!/usr/bin/env bash
# Builds the Debian package into build-package/ (for the prefix /usr).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
"$root/scripts/build.sh" package
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$build"/*.deb
