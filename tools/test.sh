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
# emulator. There AddressSanitizer cannot follow the stacks of new threads
# (its checks stop the program), LeakSanitizer cannot stop the process's
# threads, and Valgrind cannot run at all: the suites are then built without
# the sanitizers, each test program runs as one process (the emulator takes
# seconds to start each), the fuzz targets run without leak detection, the
# real-window tests and the thread checker are left out, and the run says so.
runner=$(bash tools/i386-runner.sh)
leaks=1
suites=(build-sanitize -DKP_SANITIZE=ON)
skip=()
if [ "$runner" = emulated ]; then
  leaks=0
  suites=(build-emulated -DKP_TESTS_BY_SUITE=ON -DKP_EMULATED=ON)
  skip=(-LE sdl)
  echo "test: 32-bit programs run emulated here: suites without sanitizers, no leak detection, no real-window tests, no thread checker"
fi
export KP_LEAK_CHECK=$leaks
# Tells the fuzz runs that the sanitizer's own allocator checks may stop them.
if [ "$runner" = emulated ]; then export KP_FUZZ_EMULATED=1; fi
# Set before the build too: it runs the test programs to list their tests.
export ASAN_OPTIONS=detect_leaks=$leaks:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

prune() {
  if [[ "${KP_PRUNE_BUILDS:-0}" == 1 ]]; then rm -rf "$1"; fi
}

cmake -S . -B "${suites[0]}" -G Ninja "${suites[@]:1}" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build "${suites[0]}" -j "$jobs"
ctest --test-dir "${suites[0]}" -j "$jobs" --output-on-failure --timeout 300 "${skip[@]}"
prune "${suites[0]}"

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
