#!/usr/bin/env bash
# Builds Orvane.dll alone with the MinGW-w64 cross compilers: no GoogleTest,
# no Wine, no tests or examples. Usage:
#   scripts/build-dll.sh [build directory]     (default: build/dll)
# The DLL lands in <build directory>/bin, its import library libOrvane.dll.a
# in <build directory>.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/dll}
scripts/install-deps.sh --dll
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_EXAMPLES=OFF
cmake --build "$dir" --target Orvane -j "${ORVANE_JOBS:-$(nproc)}"
ls -l "$dir/bin/Orvane.dll" "$dir/libOrvane.dll.a"
