#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/ and runs each for RUNS
# inputs (default: the short run the test command makes). For a long run:
#   RUNS=10000000 bash scripts/fuzz.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOUCHTEST_FUZZ=ON -DFUZZ_RUNS="${RUNS:-200000}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target profile_fuzz
cd "$build"
ctest --output-on-failure -R '^fuzz\.'
