#!/usr/bin/env bash
# Readies the Windows build for the tests under Wine (start): builds the
# Windows tree with the windows preset (touchtest.exe, and the unit tests that
# the test command then runs under Wine: ctest --preset windows), makes the Wine prefix
# named by WINEPREFIX and leaves its server running, detached from the
# caller's output; or ends that server (stop).
set -euo pipefail
root=$1
if [ "$2" = stop ]; then
  wineserver -k </dev/null >/dev/null 2>&1 || true
  exit 0
fi
cd "$root"
cmake --preset windows >/dev/null
cmake --build build-windows
mkdir -p "$WINEPREFIX"
# Status 2: one runs for the prefix already, which serves as well.
wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
wine cmd /c exit </dev/null >/dev/null 2>&1
