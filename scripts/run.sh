#!/usr/bin/env bash
# Sets up, builds and runs touchtest; arguments go to the program (for example -2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" >&2
exec "$root/build/touchtest" "$@"
