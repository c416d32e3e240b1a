#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for a short,
# fixed number of inputs (RUNS for the profile format and the command line, 400
# for the test window, whose inputs each make and paint a window). For a long run of one target, build
# once, then run it directly, on as many cores as wanted:
#   bash scripts/fuzz.sh
#   build-fuzz/tests/fuzz/dialog_fuzz -runs=10000000 -jobs=14 -workers=14 -timeout=10 -rss_limit_mb=6000
#   build-fuzz/tests/fuzz/profile_fuzz -runs=10000000 tests/fuzz/corpus/profile
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOUCHTEST_FUZZ=ON -DFUZZ_RUNS="${RUNS:-200000}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target profile_fuzz selection_fuzz dialog_fuzz
cd "$build"
ctest --output-on-failure -R '^fuzz\.'
