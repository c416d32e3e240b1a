#!/usr/bin/env bash
# Sets up, builds and runs every benchmark at 1920x1080, 3840x2160 and 7680x4320,
# each in an Xvfb server of its own (and a present at 1920x1080 in a Weston of
# its own too), and prints the table of figures. Takes a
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
echo
echo "== a present, natively on Wayland and on X11 =="
# Weston needs a seat for SDL: the touch rig's module gives it one, built for
# the benchmarks or for the tests.
for module in "${TOUCHTEST_WESTON_MODULE:-}" "$root/build-bench/touchrig/touchrig.so" "$root/build-test/tests/touchrig/touchrig.so"; do
  if [[ -n $module && -f $module ]]; then export TOUCHTEST_WESTON_MODULE=$module; break; fi
done
./bench/bench_present
echo
echo "== real touch (the touch rig in a private Weston, through XWayland and natively) =="
./bench/bench_touch
echo
echo "== every finger its own trace, with real touch (the touch rig, through XWayland and natively) =="
./bench/bench_fingers_touch
