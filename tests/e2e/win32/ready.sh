#!/usr/bin/env bash
# Readies the Windows build for the tests under Wine (start): builds
# build-windows/touchtest.exe with the windows preset, makes the Wine prefix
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
cmake --build build-windows --target touchtest win32_window_tests
mkdir -p "$WINEPREFIX"
# Status 2: one runs for the prefix already, which serves as well.
wineserver -p </dev/null >/dev/null 2>&1 || [ $? -eq 2 ]
wine cmd /c exit </dev/null >/dev/null 2>&1
