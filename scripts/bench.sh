#!/usr/bin/env bash
# Sets up, builds and runs every benchmark at 1920x1080, 3840x2160 and 7680x4320,
# each in an Xvfb server of its own, and prints the table of figures. Takes a
# few minutes, most of it the idle spells (IDLE_SECONDS, 30 by default).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" bench >&2
cd "$root/build-bench"
echo "== in process (Google Benchmark) =="
./bench/bench_inprocess --benchmark_color=false 2>&1 | sed -n '/^figure/,$p'
echo
echo "== every finger its own trace (SDL finger events, in process) =="
./bench/bench_fingers
echo
echo "== end to end (XTest into the running program) =="
./bench/bench_e2e
