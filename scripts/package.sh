#!/usr/bin/env bash
# Builds the Debian package into build-package/ (for the prefix /usr), with
# Debian's hardening flags, as lintian expects of a package's binaries.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-package
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(($(nproc) > 8 ? 8 : $(nproc)))} \
  "$root/scripts/build.sh" package \
  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$build"/*.deb
