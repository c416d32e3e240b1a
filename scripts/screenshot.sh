#!/usr/bin/env bash
# Takes the README's screenshot of the real program in Xvfb: docs/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" -DTOUCHTEST_TESTS=ON >/dev/null
"$root/build/tests/screenshot" "$root/docs/screenshot.png"
