#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-asan/ (the sanitizers' tree, which
# also holds the unit tests) and runs each for a short,
# fixed number of inputs (RUNS for the profile format and the command line, 400
# for the test window, whose inputs are slower: each drives a whole message
# sequence and its repaints). At the end it prints how to run each for long.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-asan
"$root/scripts/build.sh" fuzz -DFUZZ_RUNS="${RUNS:-200000}"
cd "$root"
ctest --preset fuzz

cat <<EOT

To fuzz for long, from an empty directory (with -jobs, -runs counts each job's
inputs: 14 jobs of 715,000 make 10 million; job N logs to fuzz-N.log
there; new inputs go to the first directory named, the seed corpus in the
source tree is only read):
  mkdir -p dialog profile
  LSAN_OPTIONS=suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0 \\
    $build/tests/fuzz/dialog_fuzz -jobs=14 -workers=14 -runs=715000 -timeout=10 \\
    -rss_limit_mb=3000 -max_len=512 -detect_leaks=0 -print_final_stats=1 dialog
  $build/tests/fuzz/profile_fuzz -runs=10000000 -max_len=4096 profile $root/tests/fuzz/corpus/profile
  $build/tests/fuzz/selection_fuzz -runs=10000000
EOT
