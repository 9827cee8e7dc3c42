#!/usr/bin/env bash
# Runs the thread-safety test programs under Valgrind's DRD thread checker
# (ThreadSanitizer has no 32-bit x86 runtime), in a plain Debug build.
set -euo pipefail
cd "$(dirname "$0")/.."
suites=(vm_types_sequences_tests vm_types_instances_tests vm_variables_signals_tests vm_variables_timers_tests vm_code_calls_tests
  vm_startup_threads_tests vm_code_threads_tests vm_builtins_threads_tests vm_interpreter_staterequests_tests)
cmake -S . -B build-threads -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKP_BENCH=OFF \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1 -include $PWD/tools/drd-annotations.h" >/dev/null
# The target list is read once: grep -q on a live pipe could end the listing
# early and drop a suite.
targets=$(cmake --build build-threads --target help)
present=()
for suite in "${suites[@]}"; do
  if grep -q "^$suite:" <<<"$targets"; then present+=("$suite"); fi
done
cmake --build build-threads -j "$(nproc)" --target "${present[@]}"
# Fair scheduling hands the checker's one running thread round in turn:
# without it a language thread spinning at its safe points can keep it for
# minutes while the thread that would stop it waits.
for suite in "${present[@]}"; do
  timeout 900 valgrind --tool=drd --fair-sched=yes --error-exitcode=1 --quiet --suppressions=tools/drd.supp \
    "build-threads/tests/$suite"
done
echo "threadcheck: ${#present[@]} passed, 0 failed"
