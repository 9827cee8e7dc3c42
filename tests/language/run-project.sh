#!/usr/bin/env bash
# Runs one program of the language suite that has procedures of its own:
# the lines of the file before the first "// procedure: <name>" line become
# the initialisation code, and the lines after each such line the source of
# the procedure <name> (after a "// class: <name>" line, the source of the
# class <name>, which declares it; after a "// method: <class>.<name>" line,
# the source of that method of the class), all packed by kpack into one application that runs
# headless through the launcher. Its trace lines and end value are checked
# as run-program.sh checks them; "// analysis: ", "// window: ", "// user
# interface", "// input: ", "// fixture: ", "// sqlite" lines and the checks
# after the run (run-checks.sh) work as they do for run-program.sh.
# Usage: run-project.sh <framework-folder> <source-file>
set -euo pipefail
framework=$(cd "${1:?usage: run-project.sh <framework-folder> <source-file>}" && pwd)
source=${2:?usage: run-project.sh <framework-folder> <source-file>}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

name=$(basename "$source" .kpp | tr -c 'A-Za-z0-9\n' '_')
mkdir "$root/App"
elements=$(tr -d '\r' < "$source" | awk -v dir="$root/App" '
  BEGIN { file = dir "/program.ks" }
  /^\/\/ procedure: / { file = dir "/" $3 ".ks"; names = names (names == "" ? "" : ",") $3 ".ks"; next }
  /^\/\/ class: / { file = dir "/" $3 ".ks"; classes = classes (classes == "" ? "" : ",") $3 ".ks"; next }
  /^\/\/ method: / { file = dir "/" $3 ".ks"; methods = methods (methods == "" ? "" : ",") $3 ".ks"; next }
  { print > file }
  END { print names; print classes; print methods }')
procedures=$(sed -n 1p <<< "$elements")
classes=$(sed -n 2p <<< "$elements")
methods=$(sed -n 3p <<< "$elements")
windows=""
for window in $(tr -d '\r' < "$source" | sed -n 's|^// window: ||p'); do
  cp "$(dirname "$source")/windows/$window".kwin "$(dirname "$source")/windows/$window"_*.ks "$root/App/"
  windows="${windows:-WINDOWS=}${windows:+,}$window.kwin"
done
if [ -n "$windows" ]; then windows="$windows\n"; fi
for fixture in $(tr -d '\r' < "$source" | sed -n 's|^// fixture: ||p'); do
  cp "$(dirname "$source")/fixtures/$fixture" "$root/"
done
printf '[APPLICATION]\nNAME=%s\nCODE=program.ks\nPROCEDURES=%s\nCLASSES=%s\nMETHODS=%s\n%bFRAMEWORK=x\n' "$name" \
  "$procedures" "$classes" "$methods" "$windows" > "$root/App/project.ini"
interface=1
if tr -d '\r' < "$source" | grep -qx '// user interface'; then interface=0; fi
printf '[RUN]\nNO_USER_INTERFACE=%s\n[FRAMEWORK]\nVMPATH=%s\n' "$interface" "$framework/kp200vm.so" > "$root/App/settings.kx"
analysis=$(tr -d '\r' < "$source" | sed -n 's|^// analysis: ||p' | head -n 1)
if [ -n "$analysis" ]; then
  read -r file rest <<< "$analysis"
  # shellcheck disable=SC2086 # the words after the file are the arguments
  "$framework/kpfixture" analysis "$root/App/$file" $rest
fi
"$framework/kpack" "$root/App" "$root/App/$name"

tr -d '\r' < "$source" | sed -n 's|^.*// expect: ||p' > "$root/expected.txt"
status=0
input=$(tr -d '\r' < "$source" | sed -n 's|^// input: ||p' | head -n 1)
KP_INPUT_SCRIPT="$input" KP_DEVICE_ROOT="$root" "$root/App/$name" > "$root/output.txt" 2> "$root/shown.txt" || status=$?
cat "$root/shown.txt" >&2
# shellcheck source=tests/language/run-checks.sh
source "$(dirname "$0")/run-checks.sh"
check_run "$source" "$root" "$status"
