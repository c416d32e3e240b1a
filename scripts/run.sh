#!/usr/bin/env bash
# Sets up, builds and runs touchtest; arguments go to the program (for example -2).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" run >&2
# Started where the language index is, so the quit box shows its caption.
cd "$root/build"
exec ./touchtest "$@"
