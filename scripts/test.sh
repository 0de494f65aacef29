#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test. The steps:
#   native    libOrvane.so and its tests, with the benchmarks built;
#   portable  the tests on a build of the portable kernels alone
#             (ORVANE_PORTABLE_ONLY, as on a processor that is not x86-64);
#   sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer;
#   tsan      the concurrency test under ThreadSanitizer;
#   fuzz      the fuzz targets (clang's libFuzzer with ASan and UBSan), 20 s each;
#   mingw     Orvane.dll cross-compiled with MinGW-w64, tests under Wine;
#   consumer  an install of the native build (multiarch library directory),
#             with a project that uses it through find_package and pkg-config;
#   python    the Python package as a user gets it: a wheel of the native
#             build installed in a fresh virtual environment, where the whole
#             test suite runs (doctests included); the loading tests from the
#             source tree with ORVANE_LIBRARY; the package of the consumer
#             step's install.
#   web       the WebAssembly build (scripts/build-wasm.sh) with the C tests
#             that apply under node, and the page of scripts/web.sh in Debian's
#             headless Chromium (puppeteer-core from npm): its simplex steps
#             against the native build's, each view on a screenshot (kept in
#             build/web-test), its fingerprints against the stored ones.
#
# Not run by default (slow: an emulated processor), only when named:
#   nehalem   the Debug build's tests on a processor without AVX, under
#             qemu-x86_64 -cpu Nehalem (Debian's qemu-user): the portable
#             kernels are chosen, and no AVX instruction may run anywhere.
#
# Usage: scripts/test.sh [step...]    (no step: all of them, in this order)
# ORVANE_JOBS sets the parallel jobs of builds and tests (default: all cores).
#
# Every step runs even when an earlier one failed. The last line gives the
# total over all steps, failures included; a build that does not compile
# counts as one failed test. The exit status is 0 only when nothing failed.
#
# Adding a step: write a function step_<name> that uses the helpers below
# (build, build_from, run_ctest, run_check) and add <name> to STEPS.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=${ORVANE_JOBS:-$(nproc)}

STEPS=(native portable sanitize tsan fuzz mingw consumer python web)

scripts/install-deps.sh --all || { echo "installing the dependencies failed" >&2; exit 1; }
mkdir -p build/logs

passed=0
failed=0
results=()  # one line per step, for the summary

# ---- helpers ----------------------------------------------------------------

# fail <what>: one failure that CTest does not count (a build that does not
# compile, a check that did not run).
fail() {
  echo "FAILED: $*" >&2
  failed=$((failed + 1))
  step_failed=$((step_failed + 1))
}

# build <dir> <cmake options...>: configures and builds <dir> from this tree;
# build_from <source> <dir> <cmake options...> from another source tree.
# Returns non-zero, counted as a failure, when either does not succeed.
build() { build_from . "$@"; }
build_from() {
  local source=$1 dir=$2
  shift 2
  if ! cmake -S "$source" -B "$dir" -G Ninja "$@"; then
    fail "configuring $dir"
    return 1
  fi
  if ! cmake --build "$dir" -j "$jobs"; then
    fail "building $dir"
    return 1
  fi
}

# run_ctest <ctest arguments...>: runs CTest and adds its counts to the totals.
# No test found, or a run that ends without its summary line, is a failure.
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" --output-on-failure --no-tests=error 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  rm -f "$log"
  if [[ $line =~ ([0-9]+)\ tests?\ failed\ out\ of\ ([0-9]+) ]]; then
    local bad=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
    passed=$((passed + total - bad))
    failed=$((failed + bad))
    step_passed=$((step_passed + total - bad))
    step_failed=$((step_failed + bad))
  elif ((rc != 0)); then
    fail "ctest $* (exit $rc)"
  fi
  return "$rc"
}

# run_pytest <pytest arguments...>: runs pytest (Debian's interpreter, where the
# python3-* packages are, not a python3 earlier on PATH) and adds its counts.
# PYTEST_PYTHON names another interpreter (a virtual environment's).
run_pytest() {
  local python=${PYTEST_PYTHON:-/usr/bin/python3} log
  [[ -x $python ]] || python=python3
  log=$(mktemp)
  "$python" -m pytest "$@" 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local line
  line=$(grep -E '[0-9]+ (passed|failed|errors?)(, .*)? in [0-9.]+s' "$log" | tail -n 1)
  rm -f "$log"
  local good=0 bad=0
  [[ $line =~ ([0-9]+)\ passed ]] && good=${BASH_REMATCH[1]}
  [[ $line =~ ([0-9]+)\ failed ]] && bad=${BASH_REMATCH[1]}
  [[ $line =~ ([0-9]+)\ errors? ]] && bad=$((bad + BASH_REMATCH[1]))
  passed=$((passed + good))
  step_passed=$((step_passed + good))
  failed=$((failed + bad))
  step_failed=$((step_failed + bad))
  # Exit 5 (nothing collected) and any other failure without counts.
  if ((rc != 0 && bad == 0)); then fail "pytest $* (exit $rc)"; fi
  return "$rc"
}

# run_check <label> <command...>: one test that is not a CTest entry.
run_check() {
  local label=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
    step_passed=$((step_passed + 1))
  else
    fail "$label"
  fi
}

# ---- steps --------------------------------------------------------------------

step_native() {
  # The multiarch library directory is for the consumer step's install.
  build build/native -DCMAKE_BUILD_TYPE=Release -DORVANE_REQUIRE_GTEST=ON \
    -DORVANE_BUILD_BENCHMARKS=ON -DCMAKE_INSTALL_LIBDIR=lib/x86_64-linux-gnu || return
  run_ctest --test-dir build/native -j "$jobs"
}

step_portable() {
  build build/portable -DCMAKE_BUILD_TYPE=Release -DORVANE_REQUIRE_GTEST=ON \
    -DORVANE_PORTABLE_ONLY=ON -DORVANE_BUILD_EXAMPLES=OFF || return
  run_ctest --test-dir build/portable -j "$jobs"
}

step_nehalem() {
  build build/nehalem -DCMAKE_BUILD_TYPE=Debug -DORVANE_REQUIRE_GTEST=ON \
    -DORVANE_BUILD_EXAMPLES=OFF "-DCMAKE_CROSSCOMPILING_EMULATOR=qemu-x86_64;-cpu;Nehalem" || return
  run_ctest --test-dir build/nehalem -j "$jobs"
}

step_sanitize() {
  build build/sanitize -DCMAKE_BUILD_TYPE=Debug -DORVANE_REQUIRE_GTEST=ON \
    -DORVANE_SANITIZE=ON || return
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    run_ctest --test-dir build/sanitize -j "$jobs"
}

step_tsan() {
  build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_REQUIRE_GTEST=ON \
    -DORVANE_SANITIZE_THREAD=ON -DORVANE_BUILD_EXAMPLES=OFF || return
  TSAN_OPTIONS=halt_on_error=1 run_ctest --test-dir build/tsan -R '^test_concurrent_exports$'
}

step_fuzz() {
  if ! command -v clang++ >/dev/null; then
    fail "clang++ not found: the fuzz targets cannot be built"
    return 1
  fi
  if ! scripts/fuzz.sh --build-only; then
    fail "building the fuzz targets"
    return 1
  fi
  run_ctest --test-dir build/fuzz -j "$jobs"
}

step_mingw() {
  build build/mingw -DCMAKE_BUILD_TYPE=Release -DORVANE_REQUIRE_GTEST=ON \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake || return
  # A private Wine prefix, made once: the first wine run creates a prefix
  # (~/.wine by default), which takes a while and would race between the
  # tests that CTest starts in parallel.
  export WINEPREFIX="$root/build/mingw/wineprefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  wineboot --init >/dev/null 2>&1 || true
  run_ctest --test-dir build/mingw -j "$jobs"
}

step_consumer() {
  local prefix="$root/build/install" libdir
  # The library directory build/native was configured with (step_native:
  # lib/x86_64-linux-gnu).
  libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' build/native/CMakeCache.txt 2>/dev/null)
  rm -rf "$prefix" build/consumer
  if ! cmake --install build/native --prefix "$prefix"; then
    fail "installing build/native"
    return 1
  fi
  build_from tests/consumer build/consumer -DCMAKE_PREFIX_PATH="$prefix" \
    -DORVANE_INSTALL_LIBDIR="$libdir" || return
  run_ctest --test-dir build/consumer
}

step_python() {
  local python=/usr/bin/python3 wheels=build/wheels venv=build/venv wheel
  [[ -x $python ]] || python=python3
  # Only the routes below choose the library.
  unset ORVANE_LIBRARY
  # The wheel takes the library of build/native instead of building another.
  rm -rf "$wheels" "$venv"
  if ! ORVANE_CMAKE_BUILD_DIR="$root/build/native" "$python" -m pip wheel --no-build-isolation \
       --no-deps --wheel-dir "$wheels" ./python; then
    fail "pip wheel ./python"
    return 1
  fi
  wheel=$(ls "$wheels"/orvane-*-py3-none-linux_x86_64.whl)
  # Every library of the build (the array library too, where it is built) by its soname.
  local libraries=() file
  for file in build/native/lib/lib*.so.*; do
    [[ $(basename "$file") =~ ^lib[A-Za-z0-9_]+\.so\.[0-9]+$ ]] &&
      libraries+=("orvane/$(basename "$file")")
  done
  run_check "the wheel holds the libraries and the package" scripts/check-wheel.py "$wheel" \
    "${libraries[@]}"
  "$python" -m venv --system-site-packages "$venv" &&
    "$venv/bin/python" -m pip install --no-index --no-deps "$wheel" ||
    { fail "installing the wheel in a fresh virtual environment"; return 1; }
  # From build/, so that neither the source tree nor ORVANE_LIBRARY is seen:
  # the tests run against the installed copy and the library inside it.
  pushd build >/dev/null || return
  ORVANE_TEST_INSTALLED=1 PYTEST_PYTHON="$root/$venv/bin/python" \
    run_pytest -q -rs -c ../python/pyproject.toml --rootdir ../python ../python/tests \
    --pyargs orvane
  run_check "the tests ran the installed package" "$root/$venv/bin/python" -c 'import orvane, sys
assert orvane.__file__.startswith(sys.prefix), orvane.__file__
assert orvane.library_path().startswith(sys.prefix), orvane.library_path()'
  popd >/dev/null || return

  # The developers' route: the source tree with ORVANE_LIBRARY.
  pushd python >/dev/null || return
  ORVANE_LIBRARY="$root/build/native/lib/libOrvane.so.1" run_pytest -q -rs tests/test_library.py
  popd >/dev/null || return

  # The copy that the consumer step installed finds the library it came with.
  run_check "the installed Python package" env \
    PYTHONPATH="$("$python" cmake/python_install_dir.py "$root/build/install")" "$python" -c \
    'import orvane; x, det = orvane.solve([[2.0]], [4.0]); assert x[0] == 2.0
where = orvane.library_path(); print("installed package uses", where); assert "/build/install/" in where
from orvane import random; assert random._companion() is not None, "no OrvaneArrays beside it"'
}

step_web() {
  local python=/usr/bin/python3 out=build/web-test
  [[ -x $python ]] || python=python3
  if ! ORVANE_JOBS=$jobs scripts/build-wasm.sh; then
    fail "building build/wasm"
    return 1
  fi
  run_ctest --test-dir build/wasm -j "$jobs"
  scripts/web.sh >/dev/null || { fail "putting the page together (scripts/web.sh)"; return 1; }
  rm -rf "$out"
  mkdir -p "$out"
  # The native steps to compare with: the native step's library.
  if ! ORVANE_LIBRARY="$root/build/native/lib/libOrvane.so.1" "$python" \
       tests/web/expected_steps.py "$out/expected.json"; then
    fail "the native simplex steps (is build/native built? run the native step first)"
    return 1
  fi
  if [[ ! -d tests/web/node_modules ]] || [[ tests/web/package-lock.json -nt tests/web/node_modules ]]; then
    (cd tests/web && npm ci --no-audit --no-fund) || { fail "npm ci in tests/web"; return 1; }
  fi
  run_check "the page in headless Chromium" node tests/web/page_test.mjs build/web \
    "$out/expected.json" tests/crossplatform/fingerprints.txt "$out/shots"
}

# ---- run ----------------------------------------------------------------------

selected=("$@")
((${#selected[@]})) || selected=("${STEPS[@]}")
for name in "${selected[@]}"; do
  if ! declare -F "step_$name" >/dev/null; then
    echo "unknown step '$name' (steps: ${STEPS[*]})" >&2
    exit 2
  fi
done

for name in "${selected[@]}"; do
  printf '\n==== %s ====\n' "$name"
  step_passed=0
  step_failed=0
  "step_$name"
  results+=("$(printf '%-10s %d passed, %d failed' "$name" "$step_passed" "$step_failed")")
done

printf '\n==== all steps ====\n'
printf '%s\n' "${results[@]}"
printf 'total: %d passed, %d failed\n' "$passed" "$failed"
((failed == 0))
