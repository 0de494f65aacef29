#!/usr/bin/env bash
# Installs, on Debian, what building Orvane needs. Usage:
#   scripts/install-deps.sh          # native build: compiler, CMake, Ninja
#   scripts/install-deps.sh --all    # plus tests, benchmarks, MinGW-w64, Wine, clang
#                                    # with libFuzzer for the fuzz targets, the
#                                    # Python packages the Python tests use, and what
#                                    # the release files and the documentation need
#   scripts/install-deps.sh --dll    # plus MinGW-w64 only, for scripts/build-dll.sh
set -euo pipefail

packages=(cmake ninja-build g++ make)
case "${1:-}" in
  --all)  # tests (GoogleTest as a package and as sources, for the MinGW build),
          # benchmarks, the cross compilers, Wine, pkg-config, clang and libFuzzer,
          # Debian's Python with the packages of the Python tests
    packages+=(libgtest-dev googletest libbenchmark-dev g++-mingw-w64-x86-64-posix wine wine64
               pkg-config binutils libglpk-dev clang libclang-rt-dev
               python3 python3-numpy python3-scipy python3-networkx python3-pytest
               python3-setuptools python3-matplotlib python3-tqdm python3-hypothesis
               python3-threadpoolctl                       # bench/python_peers.py
               liblemon-dev libboost-graph-dev             # the benchmarks' peers
               libopenblas-dev liblapacke-dev
               python3-pip python3-venv python3-wheel        # wheels, a fresh environment
               llvm zip unzip dpkg-dev                       # the Windows zip, the .deb
               python3-sphinx python3-myst-parser python3-numpydoc  # docs/
               emscripten chromium                         # the WebAssembly build, its page
               qemu-user)                                  # the nehalem step's processor
    # node and npm: any that is there (nodesource's, say); else Debian's.
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm) ;;
  --dll)  # Orvane.dll alone
    packages+=(g++-mingw-w64-x86-64-posix) ;;
  "") ;;
  *) echo "usage: $0 [--all | --dll]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  # env passes DEBIAN_FRONTEND through sudo, which would otherwise drop it
  # and let a package stop to ask questions.
  as_root=(env DEBIAN_FRONTEND=noninteractive)
  [[ $(id -u) -ne 0 ]] && as_root=(sudo "${as_root[@]}")
  "${as_root[@]}" apt-get update
  "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
