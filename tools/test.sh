#!/usr/bin/env bash
# Builds and runs every test: the suites under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a few seconds.
# Every test program carries the whole machine, so the builds take tens of
# gigabytes: they keep line tables only (enough for the sanitizers' and the
# thread checker's reports), and with KP_PRUNE_BUILDS=1 each build folder is
# removed once its checks have passed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

prune() {
  if [[ "${KP_PRUNE_BUILDS:-0}" == 1 ]]; then rm -rf "$1"; fi
}

cmake -S . -B build-sanitize -G Ninja -DKP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 300
prune build-sanitize

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
cmake --build build-fuzz -j "$jobs"
bash tools/fuzz.sh build-fuzz/fuzz "${FUZZ_SECONDS:-5}"
prune build-fuzz

bash tools/threadcheck.sh
