#!/usr/bin/env bash
# Installs, on Debian, what building Orvane needs. Usage:
#   scripts/install-deps.sh          # native build: compiler, CMake, Ninja
#   scripts/install-deps.sh --all    # plus tests, benchmarks, MinGW-w64 and Wine
set -euo pipefail

packages=(cmake ninja-build g++ make)
if [[ "${1:-}" == "--all" ]]; then
  packages+=(googletest libbenchmark-dev g++-mingw-w64-x86-64-posix wine wine64 pkg-config
             binutils libglpk-dev)
  # The LU benchmark's peer, OpenBLAS through LAPACKE (benchmarks only).
  packages+=(libopenblas-dev liblapacke-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
