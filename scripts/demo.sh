#!/usr/bin/env bash
# Installs what is missing, builds libOrvane.so and runs the demonstration.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/demo -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF
cmake --build build/demo --target orvane_demo
build/demo/bin/orvane_demo
