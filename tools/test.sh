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
# On a kernel without 32-bit support the programs run under qemu's user-mode
# emulator, where LeakSanitizer cannot stop the process's threads and
# Valgrind cannot run at all: leaks and the thread checker are then left out,
# and the run says so. Each test program then runs as one process, not one
# process per test: the emulator takes seconds to start each.
runner=$(bash tools/i386-runner.sh)
leaks=1
by_suite=OFF
if [ "$runner" = emulated ]; then
  leaks=0
  by_suite=ON
  echo "test: 32-bit programs run emulated here: no leak detection, no thread checker"
fi
export KP_LEAK_CHECK=$leaks
# Set before the build too: it runs the test programs to list their tests.
export ASAN_OPTIONS=detect_leaks=$leaks:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

prune() {
  if [[ "${KP_PRUNE_BUILDS:-0}" == 1 ]]; then rm -rf "$1"; fi
}

cmake -S . -B build-sanitize -G Ninja -DKP_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 -DKP_TESTS_BY_SUITE=$by_suite
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize -j "$jobs" --output-on-failure --timeout 300
prune build-sanitize

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKP_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG"
cmake --build build-fuzz -j "$jobs"
bash tools/fuzz.sh build-fuzz/fuzz "${FUZZ_SECONDS:-5}"
prune build-fuzz

if [ "$runner" = native ]; then
  bash tools/threadcheck.sh
else
  echo "threadcheck: left out (no Valgrind for emulated 32-bit programs)"
fi
