#!/usr/bin/env bash
# Builds what the example application needs (the launcher, the packer, the
# fixture kit's writer and the machine, with the platform they load) and
# runs it: a table of squares traced to standard output by a packed program
# run without user interface, which ends with the sum of the squares as its
# end value. The tests are built by tools/test.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
targets=(appcentre200 kpack kpfixture-cli kp200vm)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKP_TESTS=OFF -DKP_BENCH=OFF
cmake --build build -j "$(nproc)" --target "${targets[@]}"
bash tools/run-example.sh build/bin
