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

# The Windows program beside it: touchtest.exe, one static file, with the
# language files it finds beside itself and the copyright, in a zip of one
# folder that a technician unpacks anywhere (on a stick, say).
version=$(sed -n 's/^project(touchtest VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=touchtest-$version-windows-x64
(cd "$root" && cmake --preset windows >/dev/null && cmake --build build-windows --target touchtest languages >/dev/null)
stage=$build/windows
rm -rf "$stage" "$build/$name.zip"
mkdir -p "$stage/$name"
cp "$root/build-windows/touchtest.exe" "$root/resources/language.ini" "$stage/$name/"
cp -r "$root/resources/lang" "$stage/$name/"
cp "$root/packaging/copyright" "$stage/$name/copyright.txt"
(cd "$stage" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")
ls "$build/$name.zip"
