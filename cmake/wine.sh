#!/bin/sh
# The Windows tree's emulator (cmake/mingw-w64.cmake): runs a Windows program
# under Wine in the prefix WINEPREFIX names, with its status and its output;
# with --stop, ends that prefix's wineserver.
#
# A wineserver and the system processes Wine starts beside the first program
# (services, explorer) hold the streams that program was started with: on
# ctest's pipe they kept ctest waiting for a minute after the test. So the
# server is started here with its streams on /dev/null, and a first program
# run so, once, under a lock; and the program's output goes through files of
# our own, so that whatever Wine starts on its own never holds the caller's.
set -u
if [ "${1:-}" = --stop ]; then
    wineserver -k </dev/null >/dev/null 2>&1
    exit 0
fi
mkdir -p "$WINEPREFIX"
(
    flock 9
    # Status 0: started now (2: one runs already for the prefix). It stays a
    # minute after the last program, so that pauses in a parallel run keep it.
    # Neither keeps the lock, which the subshell alone holds.
    if wineserver -p60 </dev/null >/dev/null 2>&1 9>&-; then
        wine cmd /c exit </dev/null >/dev/null 2>&1 9>&-
    fi
) 9>"$WINEPREFIX/.start.lock"
out=$(mktemp -d) || exit 1
wine "$@" >"$out/stdout" 2>"$out/stderr"
status=$?
cat "$out/stdout"
cat "$out/stderr" >&2
rm -rf "$out"
exit $status
