#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. native (libOrvane.so), with the benchmarks built;
#   2. native under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. cross-compiled with MinGW-w64 (Orvane.dll), run under Wine;
#   4. an install, with a consumer project built against it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
scripts/install-deps.sh --all

step() { printf '\n==== %s ====\n' "$*"; }

step "native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_BENCHMARKS=ON
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs"

step "sanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

step "Windows build (MinGW-w64) and tests under Wine"
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/mingw -j "$jobs"
export WINEPREFIX="$root/build/mingw/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1 || true
ctest --test-dir build/mingw --output-on-failure -j "$jobs"

step "install and consumer project"
rm -rf build/install
cmake --install build/native --prefix "$root/build/install"
cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_PREFIX_PATH="$root/build/install"
cmake --build build/consumer
ctest --test-dir build/consumer --output-on-failure
