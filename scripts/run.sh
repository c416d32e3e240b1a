#!/usr/bin/env bash
# Sets up, builds and runs touchtest; arguments go to the program (for example -2).
# It runs in the directory it is started in, so a language.ini there is read
# first; else the user's, the system's, then the one beside the built program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" run >&2
exec "$root/build/touchtest" "$@"
