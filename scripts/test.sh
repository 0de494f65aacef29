#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test:
#   1. native (libOrvane.so), with the benchmarks built;
#   2. native under AddressSanitizer and UndefinedBehaviorSanitizer, then the
#      concurrency test under ThreadSanitizer and the fuzz targets (clang's
#      libFuzzer with ASan and UBSan) for 20 s each;
#   3. cross-compiled with MinGW-w64 (Orvane.dll), run under Wine;
#   4. an install, with a consumer project built against it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
scripts/install-deps.sh --all

step() { printf '\n==== %s ====\n' "$*"; }

# Every CTest run is logged, so that the totals can be given at the end.
summary=build/ctest-summary.log
mkdir -p build && : > "$summary"
run_ctest() { ctest "$@" --output-on-failure 2>&1 | tee -a "$summary"; }

step "native build and tests"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_BENCHMARKS=ON
cmake --build build/native -j "$jobs"
run_ctest --test-dir build/native -j "$jobs"

step "sanitizer build and tests"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_SANITIZE=ON
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_ctest --test-dir build/sanitize -j "$jobs"

step "ThreadSanitizer build: the stateless exports from several threads at once"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_SANITIZE_THREAD=ON \
  -DORVANE_BUILD_EXAMPLES=OFF
cmake --build build/tsan -j "$jobs" --target test_concurrent_exports
TSAN_OPTIONS=halt_on_error=1 run_ctest --test-dir build/tsan -R '^test_concurrent_exports$'

step "fuzz targets (libFuzzer, ASan and UBSan)"
if command -v clang++ >/dev/null; then
  scripts/fuzz.sh --build-only
  run_ctest --test-dir build/fuzz -j "$jobs"
else
  echo "clang++ not found: the fuzz targets are not built"
fi

step "Windows build (MinGW-w64) and tests under Wine"
cmake -S . -B build/mingw -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build/mingw -j "$jobs"
export WINEPREFIX="$root/build/mingw/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1 || true
run_ctest --test-dir build/mingw -j "$jobs"

step "install and consumer project"
rm -rf build/install
cmake --install build/native --prefix "$root/build/install"
cmake -S tests/consumer -B build/consumer -G Ninja -DCMAKE_PREFIX_PATH="$root/build/install"
cmake --build build/consumer
run_ctest --test-dir build/consumer

step "all builds"
awk '/tests passed, [0-9]+ tests failed out of/ {
       total += $NF; failed += $4
     }
     END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$summary"
