#!/usr/bin/env bash
# Builds the framework and runs the example: the fixture kit writes a file
# with the versioned header and a string record, then dumps it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
build/bin/kpfixture header "$out/example.kvf" --type 1 --version 1
build/bin/kpfixture dump "$out/example.kvf"
