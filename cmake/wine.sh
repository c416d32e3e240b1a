#!/bin/sh
# The Windows tree's emulator (cmake/mingw-w64.cmake): runs a Windows program
# under Wine in the prefix WINEPREFIX names, or with --stop ends that prefix's
# wineserver.
#
# The wineserver is started here, with its standard streams on /dev/null,
# before the program: a wineserver holds the streams it was started with, and
# one that a test's wine started kept ctest's output pipe open, and ctest
# waiting for it. It stays a minute after the last program, so that pauses in
# a parallel run do not end it; the first program makes the prefix, once.
set -eu
if [ "${1:-}" = --stop ]; then
    wineserver -k </dev/null >/dev/null 2>&1 || true
    exit 0
fi
mkdir -p "$WINEPREFIX"
# Refused at once where one is running already for the prefix.
wineserver -p60 </dev/null >/dev/null 2>&1 || true
exec wine "$@"
