#!/usr/bin/env bash
# Runs one program of the language suite: the source file becomes the
# initialisation code of an application that kpack compiles and packs; the
# program runs headless through the launcher. Its trace lines must be the
# file's "// expect: " lines in order, and its end value the one of a
# "// expect end value: " line (0 without one). A "// analysis: <file>
# <name> <data-file> <physical-name> <item>..." line has kpfixture write that
# analysis into the application's folder first. A "// user interface" line
# runs the program with the control library on the headless display, and an
# "// input: <steps>" line gives it scripted input (KP_INPUT_SCRIPT). A
# "// window: <name>" line packs the window windows/<name>.kwin with the
# code files windows/<name>_*.ks it names; with several such lines the
# project opens the first window.
# Each "// expect shown: <text>" line names a text the run must show on its
# error output, where the headless display writes its message boxes; each
# "// expect shown once: <text>" line a text shown on exactly one line.
# Each "// fixture: <file>" line copies fixtures/<file> into the device root.
# Each "// expect c14n: <written> <expected>" line compares, after the run,
# what xmllint --c14n gives for the file the program wrote (relative to the
# device root) with what it gives for fixtures/<expected>, and checks that
# python's lxml reads the written file as the same tree.
# A "// sqlite table: <CREATE TABLE t ...>" line has sqlite-compare.py check
# the "data", "case" and "row" lines the program traced against SQLite's
# answers to the "// sqlite <case>: <query>" lines; they are left out of
# the comparison with the expected lines.
# Each "// report: <file>" line packs the report source reports/<file>.
# A run that shows an error box fails unless the program names a text it
# expects to be shown.
# Usage: run-program.sh <framework-folder> <source-file>
set -euo pipefail
framework=$(cd "${1:?usage: run-program.sh <framework-folder> <source-file>}" && pwd)
source=${2:?usage: run-program.sh <framework-folder> <source-file>}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# Each program has a name of its own: the launcher refuses to start a
# second instance of an application that is running.
name=$(basename "$source" .ks | tr -c 'A-Za-z0-9\n' '_')
mkdir "$root/App"
cp "$source" "$root/App/program.ks"
windows=""
for window in $(tr -d '\r' < "$source" | sed -n 's|^// window: ||p'); do
  cp "$(dirname "$source")/windows/$window".kwin "$(dirname "$source")/windows/$window"_*.ks "$root/App/"
  windows="${windows:-WINDOWS=}${windows:+,}$window.kwin"
done
if [ -n "$windows" ]; then windows="$windows\n"; fi
reports=""
for report in $(tr -d '\r' < "$source" | sed -n 's|^// report: ||p'); do
  cp "$(dirname "$source")/reports/$report" "$root/App/"
  reports="${reports:-REPORTS=}${reports:+,}$report"
done
if [ -n "$reports" ]; then windows="$windows$reports\n"; fi
for fixture in $(tr -d '\r' < "$source" | sed -n 's|^// fixture: ||p'); do
  cp "$(dirname "$source")/fixtures/$fixture" "$root/"
done
printf '[APPLICATION]\nNAME=%s\nCODE=program.ks\n%bFRAMEWORK=x\n' "$name" "$windows" > "$root/App/project.ini"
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
end=$(tr -d '\r' < "$source" | sed -n 's|^.*// expect end value: ||p' | tail -n 1)
status=0
input=$(tr -d '\r' < "$source" | sed -n 's|^// input: ||p' | head -n 1)
KP_INPUT_SCRIPT="$input" KP_DEVICE_ROOT="$root" "$root/App/$name" > "$root/output.txt" 2> "$root/shown.txt" ||
  status=$?
cat "$root/shown.txt" >&2
if tr -d '\r' < "$source" | grep -q '^// sqlite table: '; then
  /usr/bin/python3 "$(dirname "$0")/sqlite-compare.py" "$source" "$root/output.txt"
  grep -vE '^(data|case|row)( |$)' "$root/output.txt" > "$root/traced.txt" || true
  mv "$root/traced.txt" "$root/output.txt"
fi
diff -u "$root/expected.txt" "$root/output.txt"
while IFS= read -r text; do
  if ! grep -qF -- "$text" "$root/shown.txt"; then
    echo "not shown: $text" >&2
    exit 1
  fi
done < <(tr -d '\r' < "$source" | sed -n 's|^// expect shown: ||p')
while IFS= read -r text; do
  count=$(grep -cF -- "$text" "$root/shown.txt" || true)
  if [ "$count" -ne 1 ]; then
    echo "shown $count times: $text" >&2
    exit 1
  fi
done < <(tr -d '\r' < "$source" | sed -n 's|^// expect shown once: ||p')
while read -r written expected; do
  [ -n "$written" ] || continue
  xmllint --c14n "$root/$written" > "$root/written.c14n"
  xmllint --c14n "$(dirname "$source")/fixtures/$expected" > "$root/expected.c14n"
  diff -u "$root/expected.c14n" "$root/written.c14n"
  /usr/bin/python3 -c 'import sys
from lxml import etree
a, b = (etree.tostring(etree.parse(f), method="c14n") for f in sys.argv[1:])
sys.exit(a != b)' "$root/$written" "$(dirname "$source")/fixtures/$expected"
done < <(tr -d '\r' < "$source" | sed -n 's|^// expect c14n: ||p')
if grep -qF "Position of the error:" "$root/shown.txt" &&
  ! tr -d '\r' < "$source" | grep -q '^// expect shown'; then
  echo "the program stopped on an error it does not expect" >&2
  exit 1
fi
if [ "$status" -ne "${end:-0}" ]; then
  echo "end value $status, expected ${end:-0}" >&2
  exit 1
fi
