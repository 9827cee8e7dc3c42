#!/usr/bin/env bash
# Builds what the example application needs (the launcher, the packer, the
# machine and its run-time compiler, the database engine, the control
# library and the fixture kit that writes its analysis, with the platform
# they load) and runs it: its Kelscript source and its window are compiled
# by kpack into a program, which keeps a table of contacts in a data file,
# traces it to standard output, opens its window on the headless display,
# where a typed contact is added, and ends with the end value 0. The tests
# are built by tools/test.sh, not here.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
targets=(appcentre200 kpack kp200vm kp200cpl kp200nd kp200obj kpfixture-cli)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKP_TESTS=OFF -DKP_BENCH=OFF
cmake --build build -j "$(nproc)" --target "${targets[@]}"
bash tools/run-example.sh build/bin contacts
