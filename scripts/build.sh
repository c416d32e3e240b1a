#!/usr/bin/env bash
# Configures and builds one tree from its preset in CMakePresets.json: run (the
# default, into build/), test, asan, fuzz, package, bench or windows (into build-NAME/).
# Further arguments go to the configure step, e.g. -DFUZZ_RUNS=1000000; the
# preset sets every option again at each call, so none stays from an earlier one.
# Builds with $(nproc) jobs unless CMAKE_BUILD_PARALLEL_LEVEL says otherwise.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
preset=${1:-run}
shift $(($# > 0 ? 1 : 0))
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$root"
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
