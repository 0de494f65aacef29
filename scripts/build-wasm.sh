#!/usr/bin/env bash
# Builds the library for WebAssembly with Debian's Emscripten, into build/wasm:
#   build/wasm/lib/libOrvane.a     the static library (every object of the
#                                  library: a host links it alone)
#   build/wasm/module/orvane.mjs   an ES module with the fifteen exports
#   (+ orvane.wasm)                (createOrvane(); -sMODULARIZE, -sEXPORT_ES6)
# and the tests that apply to WebAssembly, which run under node.
#
# Usage: scripts/build-wasm.sh [--test]
#   --test   also run those tests (CTest, node as the emulator)
# ORVANE_JOBS sets the parallel jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVANE_JOBS:-$(nproc)}

# Debian's emscripten and a node to run what it makes. Node may come from
# another repository (nodesource's, say) that already provides what the
# Debian package wants; only what is missing is installed.
missing=()
command -v emcc >/dev/null || missing+=(emscripten)
command -v node >/dev/null || missing+=(nodejs)
dpkg-query -W -f='${Status}' cmake 2>/dev/null | grep -q "install ok installed" \
  || missing+=(cmake)
dpkg-query -W -f='${Status}' ninja-build 2>/dev/null | grep -q "install ok installed" \
  || missing+=(ninja-build)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  [[ $(id -u) -ne 0 ]] && as_root=(sudo "${as_root[@]}")
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends \
    "${missing[@]}"
fi

# Debian's emcc runs its JavaScript tools with the system node, which finds
# their modules (acorn, ...) in Debian's folder only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
node_bin=$(command -v node)

started=$(date +%s)
emcmake cmake -S . -B build/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DORVANE_REQUIRE_GTEST=ON -DORVANE_BUILD_EXAMPLES=OFF \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$node_bin;--no-experimental-fetch"
cmake --build build/wasm -j "$jobs"
echo "build/wasm built in $(($(date +%s) - started)) s:"
ls -l build/wasm/lib/libOrvane.a build/wasm/module/orvane.mjs build/wasm/module/orvane.wasm

if [[ ${1:-} == --test ]]; then
  ctest --test-dir build/wasm -j "$jobs" --output-on-failure
fi
