#!/usr/bin/env bash
# Packs the example application and runs it headless through appcentre200:
# kpack compiles its Kelscript source with the framework's run-time
# compiler into the program's container, and the program runs in a device
# root of its own with the machine of the framework folder named in its
# settings. Prints the trace lines; checks them and the end value, and
# exits 0 when both are as expected.
# With "assembly" the same application is packed from its byte-code
# assembly (a fixture of the packer's tests) through the fixture kit.
# Usage: run-example.sh <framework-folder> [assembly]
set -euo pipefail
framework=$(cd "${1:?usage: run-example.sh <framework-folder> [assembly]}" && pwd)
top="$(cd "$(dirname "$0")/.." && pwd)"
example="$top/examples/squares"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir "$root/App"
cp "$example/settings.kx" "$root/App/"
printf '[FRAMEWORK]\nVMPATH=%s\n' "$framework/kp200vm.so" >> "$root/App/settings.kx"
if [ "${2:-}" = assembly ]; then
  printf '[APPLICATION]\nNAME=Squares\nCONTAINER=Squares.kvl\nFRAMEWORK=x\n' > "$root/App/project.ini"
  "$framework/kpfixture" application "$root/App/Squares.kvl" Squares "$top/tests/launcher/kpack/squares.kasm" \
    --local nNumber --local nSum
else
  cp "$example/project.ini" "$example/squares.ks" "$root/App/"
fi
"$framework/kpack" "$root/App" "$root/App/Squares"

status=0
KP_DEVICE_ROOT="$root" "$root/App/Squares" > "$root/output.txt" || status=$?
cat "$root/output.txt"
echo "end value: $status"
diff -u "$example/expected-output.txt" "$root/output.txt"
[ "$status" -eq 91 ]
