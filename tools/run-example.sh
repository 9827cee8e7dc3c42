#!/usr/bin/env bash
# Packs the example application and runs it headless through appcentre200:
# the fixture kit writes its library container from the assembly source,
# kpack makes the program, and the program runs in a device root of its own
# with the machine of the framework folder named in its settings. Prints the
# trace lines; checks them and the end value, and exits 0 when both are as
# expected.
# Usage: run-example.sh <framework-folder>
set -euo pipefail
framework=$(cd "${1:?usage: run-example.sh <framework-folder>}" && pwd)
example="$(cd "$(dirname "$0")/.." && pwd)/examples/squares"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir "$root/App"
cp "$example/project.ini" "$example/settings.kx" "$root/App/"
printf '[FRAMEWORK]\nVMPATH=%s\n' "$framework/kp200vm.so" >> "$root/App/settings.kx"
"$framework/kpfixture" application "$root/App/Squares.kvl" Squares "$example/squares.kasm" \
  --local nNumber --local nSum
"$framework/kpack" "$root/App" "$root/App/Squares"

status=0
KP_DEVICE_ROOT="$root" "$root/App/Squares" > "$root/output.txt" || status=$?
cat "$root/output.txt"
echo "end value: $status"
diff -u "$example/expected-output.txt" "$root/output.txt"
[ "$status" -eq 91 ]
