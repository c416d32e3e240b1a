#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit tests and the end-to-end tests,
# which start their own X servers (Xvfb) and drive the real program; then the
# unit tests under sanitizers, the Windows build's unit tests under Wine, and
# the fuzz targets for a short run each. Each is a preset of CMakePresets.json:
# test (its package.build test makes the Debian package the package tests
# install), asan, whose tree also holds the fuzz targets (the fuzz presets),
# and windows, each in its own build-NAME/ tree.
#
# Every suite runs even when one before it fails. The last line is the verdict
# over all of them, "N passed, N failed"; a tree that does not build counts as
# one failed test. The status is 0 only when nothing failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
passed=0
failed=0
log=$(mktemp)
sanitized=$(mktemp -d)
trap 'rm -rf "$log" "$sanitized"' EXIT

# Runs a step that is not a test (set-up, a build); its failure counts as one.
step() {
    if ! "$@"; then
        echo "test: failed: $*" >&2
        failed=$((failed + 1))
        return 1
    fi
}

# Runs one preset's tests and adds ctest's own summary line to the verdict.
suite() {
    ctest --preset "$1" 2>&1 | tee "$log"
    local summary
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [[ $summary =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
        failed=$((failed + BASH_REMATCH[1]))
        passed=$((passed + BASH_REMATCH[2] - BASH_REMATCH[1]))
    else
        echo "test: the $1 tests ran to no summary" >&2
        failed=$((failed + 1))
    fi
}

# Builds the sanitizers' tree at the lowest priority, into its log with its
# status beside it, written once the tree is done.
sanitizedTree() {
    renice -n 19 -p "$BASHPID" >/dev/null 2>&1 || true
    scripts/build.sh asan >"$sanitized/asan.log" 2>&1
    # Renamed into place, so that whoever waits for it never reads half a status.
    echo $? >"$sanitized/asan.ended" && mv "$sanitized/asan.ended" "$sanitized/asan.status"
}

# Shows the sanitizers' tree's build, once it has ended, and tells whether it built.
built() {
    while [[ ! -e $sanitized/$1.status ]]; do
        sleep 1
    done
    cat "$sanitized/$1.log"
    if [[ $(cat "$sanitized/$1.status") != 0 ]]; then
        echo "test: failed: scripts/build.sh $1" >&2
        failed=$((failed + 1))
        return 1
    fi
}

step scripts/setup.sh
# The sanitizers' tree builds in the background from the start: it takes the
# processors only when the first tree's build and then its tests leave them
# idle (a link, a configure step, tests waiting on servers, windows and holds),
# which keep the processors first. One tree, built by clang with the fuzzer's
# coverage, holds both the unit tests and the fuzz targets, so the program's
# code is built under the sanitizers once.
sanitizedTree &
background=$!
step scripts/build.sh test && suite test
# The Windows build's unit tests, under Wine: the test tree's wine.build test
# built the Windows tree (build-windows/) for its own tests under Wine.
suite windows
# The unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
built asan && suite asan
# The fuzz targets, briefly, in the same tree.
[[ $(cat "$sanitized/asan.status") == 0 ]] && suite fuzz
wait "$background"

echo "$passed passed, $failed failed"
((failed == 0))
