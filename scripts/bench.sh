#!/usr/bin/env bash
# Sets up, builds and runs every benchmark at 1920x1080, 3840x2160 and 7680x4320,
# each in an Xvfb server of its own (and a present at 1920x1080 in a Weston of
# its own too), and prints the table of figures. Takes a
# few minutes, most of it the idle spells (IDLE_SECONDS, 30 by default).
#
# The cost of a move is also measured against the build before the window
# measured strokes (BENCH_BASELINE, a commit; by default the parent of the one
# that began measuring), built from that commit into a directory of its own,
# in the same run; BENCH_BASELINE=none leaves it out.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" bench >&2
baseline=${BENCH_BASELINE:-}
if [[ -z $baseline ]]; then
  began=$(git -C "$root" log --diff-filter=A --format=%H -1 -- src/window/TouchTestDlgMeasure.cpp || true)
  baseline=${began:+$began^}
fi
baseline_dir=
if [[ -n $baseline && $baseline != none ]]; then
  baseline_dir=$(mktemp -d)
  trap 'rm -rf "$baseline_dir"' EXIT
  git -C "$root" archive "$baseline" | tar -x -C "$baseline_dir"
  cmake -S "$baseline_dir" --preset bench >/dev/null
  cmake --build "$baseline_dir/build-bench" --target touchtest languages bench_inprocess >&2
fi
cd "$root/build-bench"
echo "== in process (Google Benchmark) =="
./bench/bench_inprocess --benchmark_color=false 2>&1 | sed -n '/^figure/,$p'
if [[ -n $baseline_dir ]]; then
  echo "-- the cost of one move in the build before measuring ($(git -C "$root" rev-parse --short "$baseline")), then in this one again --"
  "$baseline_dir/build-bench/bench/bench_inprocess" --benchmark_color=false --benchmark_filter='^move/' 2>&1 |
    grep '^2 cost of one move'
  ./bench/bench_inprocess --benchmark_color=false --benchmark_filter='^move/' 2>&1 | grep '^2 cost of one move'
fi
echo
echo "== measuring strokes and writing the report (Google Benchmark) =="
./bench/bench_measure --benchmark_color=false 2>&1 | sed -n '/^figure/,$p'
echo
echo "== the panel's health a sample costs (Google Benchmark) =="
./bench/bench_health --benchmark_color=false 2>&1 | sed -n '/^figure/,$p'
echo
echo "== the coverage view at 3840x2160 against the plain repaint (Google Benchmark, Xvfb) =="
./bench/bench_coverage --benchmark_color=false 2>&1 | sed -n '/^figure/,$p'
echo
echo "== every finger its own trace (SDL finger events, in process) =="
./bench/bench_fingers
echo
echo "== end to end (XTest into the running program) =="
TOUCHTEST_BASELINE_BINARY=${baseline_dir:+$baseline_dir/build-bench/touchtest} ./bench/bench_e2e
echo
echo "== against the floor: a minimal SDL program, in turns with the program (Xvfb; Weston for the native peak) =="
./bench/bench_floor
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
