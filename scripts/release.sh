#!/usr/bin/env bash
# Builds the release files into dist/:
#   orvane-<version>-py3-none-linux_x86_64.whl   the Python package with libOrvane.so.1
#   orvane-<version>-py3-none-win_amd64.whl      the Python package with Orvane.dll
#   Orvane-<version>-win64.zip                   the Windows bundle (DLL, header, .def,
#                                                import libraries for MinGW and MSVC,
#                                                VBA modules, a C example, a page)
#   orvane_<version>_amd64.deb                   library, header, CMake and pkg-config
#                                                files, Python package, under /usr
#   SHA256SUMS
# The version is the one include/orvane.h states.
#
# Usage: scripts/release.sh
# By default the two libraries are built afresh (Release, library only) in
# build/release-linux and build/release-win64. ORVANE_NATIVE_BUILD and
# ORVANE_MINGW_BUILD name existing Release build directories to reuse instead
# (scripts/test.sh passes build/native and build/mingw); the native one must
# use a multiarch library directory (lib/x86_64-linux-gnu) for the .deb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORVANE_JOBS:-$(nproc)}
python=/usr/bin/python3
[[ -x $python ]] || python=python3

version=$(sed -n 's/^#define ORVANE_VERSION_STRING "\([0-9.]*\)"$/\1/p' include/orvane.h)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "no version in include/orvane.h" >&2; exit 1; }

library_only=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF
              -DORVANE_BUILD_EXAMPLES=OFF -DORVANE_BUILD_BENCHMARKS=OFF)
native=${ORVANE_NATIVE_BUILD:-}
if [[ -z $native ]]; then
  native=build/release-linux
  cmake -S . -B "$native" "${library_only[@]}" \
    -DCMAKE_INSTALL_LIBDIR="lib/$(gcc -print-multiarch)"
fi
mingw=${ORVANE_MINGW_BUILD:-}
if [[ -z $mingw ]]; then
  mingw=build/release-win64
  cmake -S . -B "$mingw" "${library_only[@]}" \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
fi
native=$(realpath "$native")
mingw=$(realpath "$mingw")
cmake --build "$native" -j "$jobs"
cmake --build "$mingw" -j "$jobs"

dist=$root/dist
rm -rf "$dist"
mkdir -p "$dist"

# ---- the wheels ---------------------------------------------------------------
ORVANE_CMAKE_BUILD_DIR=$native "$python" -m pip wheel --no-build-isolation --no-deps \
  --wheel-dir "$dist" ./python
ORVANE_CMAKE_BUILD_DIR=$mingw ORVANE_WHEEL_PLATFORM=win_amd64 \
  "$python" -m pip wheel --no-build-isolation --no-deps --wheel-dir "$dist" ./python

# ---- the Windows bundle ---------------------------------------------------------
bundle=Orvane-$version-win64
stage=$root/build/release-stage/$bundle
rm -rf "$stage"
mkdir -p "$stage"
cp "$mingw/bin/Orvane.dll" "$mingw/exports/Orvane.def" "$mingw/libOrvane.dll.a" \
   include/orvane.h bindings/vba/Orvane.bas bindings/vba/OrvaneExample.bas \
   examples/bundle/orvane_example.c "$stage/"
# Microsoft's linker takes the import library that llvm-dlltool makes from the .def.
llvm-dlltool -m i386:x86-64 -d "$stage/Orvane.def" -l "$stage/Orvane.lib"
cp docs/getting-started/windows-excel.md "$stage/README.md"
# Windows line ends for the files Windows tools open as text (the VBA editor
# imports a .bas with bare line feeds as one line).
for file in Orvane.bas OrvaneExample.bas README.md orvane_example.c orvane.h Orvane.def; do
  sed -i 's/\r*$/\r/' "$stage/$file"
done
(cd "$stage/.." && rm -f "$dist/$bundle.zip" && zip -q -X -r "$dist/$bundle.zip" "$bundle")

# ---- the Debian package -----------------------------------------------------------
(cd "$native" && cpack -G DEB -B "$root/build/release-stage/deb" >/dev/null)
cp "$root/build/release-stage/deb/orvane_${version}_amd64.deb" "$dist/"

(cd "$dist" && sha256sum -- *.whl *.zip *.deb > SHA256SUMS)
ls -l "$dist"
