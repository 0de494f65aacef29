#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test. The steps:
#   native    libOrvane.so and its tests, with the benchmarks built;
#   portable  the tests on a build of the portable kernels alone
#             (ORVANE_PORTABLE_ONLY, as on a processor that is not x86-64);
#   sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer;
#   tsan      the concurrency test and the thread team's under ThreadSanitizer;
#   fuzz      the fuzz targets (clang's libFuzzer with ASan and UBSan), 20 s each;
#   mingw     Orvane.dll cross-compiled with MinGW-w64, tests under Wine;
#   consumer  an install of the native build (multiarch library directory),
#             with a project that uses it through find_package and pkg-config;
#   python    the Python package as a user gets it: a wheel of the native
#             build installed in a fresh virtual environment, where the whole
#             test suite runs (doctests included); the loading tests from the
#             source tree with ORVANE_LIBRARY; the package of the consumer
#             step's install.
#   package   scripts/release.sh from build/native and build/mingw, and each
#             file checked: both wheels' contents, the DLL of the Windows
#             wheel loaded by a C host under Wine, the Windows zip's contents
#             and its C example linked with each import library and run, the
#             .deb installed, used from C and from Debian's python3, removed
#             (needs root: CI's throwaway machine); a /usr/local install's
#             Python package where Debian's python3 looks;
#   docs      the documentation pages (scripts/docs.sh), warnings as errors.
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

STEPS=(native portable sanitize tsan fuzz mingw consumer python web package docs)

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

# wheel_libraries <build dir>: the paths inside a wheel of every shared library
# of that build (the companion array library too): the sonames of lib/ on
# Linux, the DLLs of bin/ for a MinGW build.
wheel_libraries() {
  local file name
  if [[ -d $1/lib && ! -f $1/bin/Orvane.dll ]]; then
    for file in "$1"/lib/lib*.so.*; do
      name=$(basename "$file")
      [[ $name =~ ^lib[A-Za-z0-9_]+\.so\.[0-9]+$ ]] && echo "orvane/$name"
    done
  else
    for file in "$1"/bin/*.dll; do echo "orvane/$(basename "$file")"; done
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
  TSAN_OPTIONS=halt_on_error=1 run_ctest --test-dir build/tsan -R '^(test_concurrent_exports|test_util)$'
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
  run_check "the wheel holds the libraries and the package" scripts/check-wheel.py "$wheel" \
    $(wheel_libraries build/native)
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

step_package() {
  local python=/usr/bin/python3 version stage=build/package-check
  [[ -x $python ]] || python=python3
  if [[ ! -f build/native/CMakeCache.txt || ! -f build/mingw/CMakeCache.txt ]]; then
    fail "the package step reuses build/native and build/mingw: run the native and mingw steps first"
    return 1
  fi
  version=$(sed -n 's/^#define ORVANE_VERSION_STRING "\([0-9.]*\)"$/\1/p' include/orvane.h)
  if ! ORVANE_NATIVE_BUILD=build/native ORVANE_MINGW_BUILD=build/mingw scripts/release.sh; then
    fail "scripts/release.sh"
    return 1
  fi
  run_check "dist/SHA256SUMS matches the files" \
    bash -c 'cd dist && sha256sum -c SHA256SUMS && [[ $(wc -l < SHA256SUMS) -eq 4 ]]'
  rm -rf "$stage"
  mkdir -p "$stage"
  export WINEPREFIX="$root/build/mingw/wineprefix" WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="

  # The wheels: their contents; the Windows one's DLL loaded by a C host under
  # Wine, from the unpacked wheel (the host looks beside itself first).
  run_check "the Linux wheel" scripts/check-wheel.py \
    "dist/orvane-$version-py3-none-linux_x86_64.whl" $(wheel_libraries build/native)
  run_check "the Windows wheel" scripts/check-wheel.py \
    "dist/orvane-$version-py3-none-win_amd64.whl" $(wheel_libraries build/mingw)
  unzip -q "dist/orvane-$version-py3-none-win_amd64.whl" -d "$stage/wheel"
  cp build/mingw/bin/test_dynamic_host.exe "$stage/wheel/orvane/"
  run_check "the Windows wheel's DLL under a C host" bash -c \
    "cd '$stage/wheel/orvane' && wine ./test_dynamic_host.exe"

  # The Windows zip: exactly its files; the C example linked with the MinGW
  # and with the MSVC import library (GNU ld reads both), run beside the DLL.
  local bundle="Orvane-$version-win64" listed
  unzip -q "dist/$bundle.zip" -d "$stage"
  listed=$(cd "$stage/$bundle" && LC_ALL=C ls | tr '\n' ' ')
  run_check "the Windows zip holds its files ($listed)" test "$listed" = \
    "Orvane.bas Orvane.def Orvane.dll Orvane.lib OrvaneExample.bas README.md libOrvane.dll.a orvane.h orvane_example.c "
  local expected library
  expected=$'shortest lengths from node 0: 0 3 1 8\nx = 2 6, objective 36, 3 changes of basis'
  for library in libOrvane.dll.a Orvane.lib; do
    run_check "the zip's C example linked with $library" bash -c "
      cd '$stage/$bundle' &&
      x86_64-w64-mingw32-gcc -Wall -Wextra -Werror orvane_example.c $library -o example.exe &&
      [[ \"\$(wine ./example.exe | tr -d '\r')\" == \"$expected\" ]]"
  done
  # The MSVC import library names every export of the .def.
  run_check "Orvane.lib imports every export" bash -c "
    cd '$stage/$bundle' && for name in \$(sed -n 's/^ *\([A-Za-z_0-9]*\) @[0-9]*.*/\1/p' Orvane.def); do
      llvm-nm Orvane.lib | grep -q \" __imp_\$name\$\" || { echo \"missing \$name\"; exit 1; }
    done"

  # A /usr/local install (staged) puts the Python package where Debian's
  # python3 looks, and it imports from there.
  rm -rf "$stage/destdir"
  DESTDIR="$root/$stage/destdir" cmake --install build/native --prefix /usr/local >/dev/null
  run_check "a /usr/local install's package is on Debian's python3 path" bash -c "
    dir=\$('$python' cmake/python_install_dir.py /usr/local) &&
    [[ -f '$root/$stage/destdir'\$dir/orvane/__init__.py ]] &&
    '$python' -c 'import sys; assert sys.argv[1] in sys.path, sys.argv[1]' \$dir &&
    cd / && PYTHONPATH='$root/$stage/destdir'\$dir '$python' -c 'import orvane; orvane.solve([[1.0]], [1.0])'"

  step_package_deb "dist/orvane_${version}_amd64.deb"
}

# The .deb installed, used from C (find_package, pkg-config) and from Debian's
# python3, then removed. It changes the system, so only as root (CI's machine).
step_package_deb() {
  local deb=$1 python=/usr/bin/python3
  run_check "the .deb holds the library, header, CMake and pkg-config files, Python package" \
    bash -c "dpkg-deb -c '$deb' | awk '{print \$6}' > build/package-check/deb.txt &&
      for f in ./usr/include/orvane.h ./usr/lib/x86_64-linux-gnu/libOrvane.so.1 \
        ./usr/lib/x86_64-linux-gnu/cmake/Orvane/OrvaneConfig.cmake \
        ./usr/lib/x86_64-linux-gnu/pkgconfig/orvane.pc \
        ./usr/lib/python3/dist-packages/orvane/__init__.py; do
        grep -qx \"\$f\" build/package-check/deb.txt || { echo \"missing \$f\"; exit 1; }
      done"
  if [[ $(id -u) -ne 0 ]]; then
    echo "not root: the .deb is not installed here (CI installs it)"
    return 0
  fi
  if dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q "install ok installed"; then
    fail "a package orvane is installed already: not replacing it"
    return 1
  fi
  if ! apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "$root/$deb"; then
    fail "installing $deb"
    return 1
  fi
  rm -rf build/consumer-deb
  if build_from tests/consumer build/consumer-deb -DCMAKE_PREFIX_PATH=/usr \
       -DORVANE_INSTALL_LIBDIR=lib/x86_64-linux-gnu; then
    run_ctest --test-dir build/consumer-deb
  fi
  run_check "Debian's python3 imports the .deb's package" bash -c "cd / && env -u ORVANE_LIBRARY \
    '$python' -c 'import orvane
assert orvane.__file__.startswith(\"/usr/lib/python3/dist-packages/orvane/\"), orvane.__file__
assert orvane.library_path() == \"/usr/lib/x86_64-linux-gnu/libOrvane.so.1\", orvane.library_path()
assert orvane.solve([[2.0]], [4.0])[0][0] == 2.0'"
  apt-get -o DPkg::Lock::Timeout=600 purge -y orvane >/dev/null
  run_check "removing the .deb leaves none of its files" bash -c \
    "! dpkg-query -W -f='\${Status}' orvane 2>/dev/null | grep -q 'ok installed' &&
     [[ ! -e /usr/include/orvane.h && ! -e /usr/lib/python3/dist-packages/orvane ]]"
}

step_docs() {
  run_check "the documentation pages build without a warning" scripts/docs.sh -q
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
