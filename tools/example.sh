#!/usr/bin/env bash
# Builds what the example application needs (the launcher, the packer, the
# machine and its run-time compiler, with the platform they load) and runs
# it: its Kelscript source is compiled by kpack into a program, which traces
# a table of squares to standard output, runs without user interface and
# ends with the sum of the squares as its end value. The tests are built by
# tools/test.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
targets=(appcentre200 kpack kp200vm kp200cpl)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKP_TESTS=OFF -DKP_BENCH=OFF
cmake --build build -j "$(nproc)" --target "${targets[@]}"
bash tools/run-example.sh build/bin
