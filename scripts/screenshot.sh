#!/usr/bin/env bash
# Takes the README's screenshot of the real program in Xvfb: docs/screenshot.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" test >/dev/null
"$root/build-test/tools/screenshot" "$root/docs/screenshot.png"
