#!/usr/bin/env bash
# Builds the fuzz targets in fuzz/ (clang's libFuzzer, with AddressSanitizer
# and UBSan) in build/fuzz and runs them, all at once, each for a while.
#   scripts/fuzz.sh [SECONDS] [FAMILY...]   # default 600 s each; all five families
#   scripts/fuzz.sh --build-only            # what scripts/test.sh uses
# Each target keeps its corpus in build/fuzz/corpus/<family>; an input that
# breaks a promise is saved as build/fuzz/artifacts/<family>-crash-* and can be
# replayed with build/fuzz/bin/fuzz_<family> <file>.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ORVANE_JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DORVANE_BUILD_FUZZERS=ON -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_EXAMPLES=OFF >/dev/null
cmake --build build/fuzz -j "$jobs" --target orvane_fuzzers
[[ "${1:-}" == "--build-only" ]] && exit 0

seconds=${1:-600}
(($# > 0)) && shift
families=("$@")
((${#families[@]})) || families=(random graph lu simplex sequencing)

pids=()
for f in "${families[@]}"; do
  build/fuzz/bin/fuzz_"$f" build/fuzz/corpus/"$f" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/"$f"- >build/fuzz/"$f".log 2>&1 &
  pids+=($!)
done
failed=0
for k in "${!families[@]}"; do
  f=${families[$k]}
  if wait "${pids[$k]}"; then
    printf '%-10s ok   %s\n' "$f" "$(grep -m1 -o 'stat::number_of_executed_units: [0-9]*' build/fuzz/"$f".log)"
  else
    printf '%-10s FAILED, see build/fuzz/%s.log\n' "$f" "$f"
    failed=1
  fi
done
exit "$failed"
