#!/usr/bin/env bash
# Builds the framework and runs the example application: a table of squares
# traced to standard output by a packed program run without user interface,
# which ends with the sum of the squares as its end value.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
bash tools/run-example.sh build/bin
