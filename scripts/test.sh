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

step "Python package: pytest on the native build, and the installed copy"
# Debian's interpreter, where the python3-* packages are (not a python3 earlier on PATH).
python=/usr/bin/python3
[[ -x $python ]] || python=python3
(cd python && ORVANE_LIBRARY="$root/build/native/lib/libOrvane.so.1" "$python" -m pytest -q)
PYTHONPATH="$root/build/install/lib/python3/dist-packages" "$python" -c \
  'import orvane; x, det = orvane.solve([[2.0]], [4.0]); assert x[0] == 2.0; print("installed package uses", orvane.library_path())'

step "all builds"
awk '/tests passed, [0-9]+ tests failed out of/ {
       total += $NF; failed += $4
     }
     END { printf "total: %d passed, %d failed\n", total - failed, failed }' "$summary"
