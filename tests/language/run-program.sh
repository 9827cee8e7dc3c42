#!/usr/bin/env bash
# Runs one program of the language suite: the source file becomes the
# initialisation code of an application that kpack compiles and packs; the
# program runs headless through the launcher. Its trace lines must be the
# file's "// expect: " lines in order, and its end value the one of a
# "// expect end value: " line (0 without one).
# Usage: run-program.sh <framework-folder> <source-file>
set -euo pipefail
framework=$(cd "${1:?usage: run-program.sh <framework-folder> <source-file>}" && pwd)
source=${2:?usage: run-program.sh <framework-folder> <source-file>}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir "$root/App"
cp "$source" "$root/App/program.ks"
printf '[APPLICATION]\nNAME=Program\nCODE=program.ks\nFRAMEWORK=x\n' > "$root/App/project.ini"
printf '[RUN]\nNO_USER_INTERFACE=1\n[FRAMEWORK]\nVMPATH=%s\n' "$framework/kp200vm.so" > "$root/App/settings.kx"
"$framework/kpack" "$root/App" "$root/App/Program"

tr -d '\r' < "$source" | sed -n 's|^.*// expect: ||p' > "$root/expected.txt"
end=$(tr -d '\r' < "$source" | sed -n 's|^.*// expect end value: ||p' | tail -n 1)
status=0
KP_DEVICE_ROOT="$root" "$root/App/Program" > "$root/output.txt" || status=$?
diff -u "$root/expected.txt" "$root/output.txt"
if [ "$status" -ne "${end:-0}" ]; then
  echo "end value $status, expected ${end:-0}" >&2
  exit 1
fi
