#!/usr/bin/env bash
# Builds and runs every test: the suites under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
jobs=$(nproc)

cmake -S . -B build-sanitize -G Ninja -DKP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build build-sanitize -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 300

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build-fuzz -j "$jobs"
bash tools/fuzz.sh build-fuzz/fuzz "${FUZZ_SECONDS:-5}"

bash tools/threadcheck.sh
