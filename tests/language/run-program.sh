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
# Each "// expect picture: <written> <golden>" line compares, after the run,
# the picture the program wrote (relative to the device root) pixel by pixel
# with goldens/<golden>; with KP_WRITE_GOLDENS=<folder> the written picture
# is copied there instead, to be looked at before it is accepted.
# A "// sqlite table: <CREATE TABLE t ...>" line has sqlite-compare.py check
# the "data", "case" and "row" lines the program traced against SQLite's
# answers to the "// sqlite <case>: <query>" lines; they are left out of
# the comparison with the expected lines.
# Each "// report: <file>" line packs the report source reports/<file>.
# Each "// protocol server: <name> <option>..." line starts the protocol
# test server ($KP_PROTOCOL_SERVER) with the options for the run; "@<name>@"
# in the program and in its expected lines stands for the server's port.
# Each "// expect pixels: <written> <fuzz> <fixture> [<option>...]" line
# compares, after the run, the picture the program wrote (relative to the
# device root) with fixtures/<fixture> changed by ImageMagick's options (an
# underscore in an option stands for a space) and written in the written
# file's format: `compare -metric AE` with the fuzz in percent must count no
# differing pixel.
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
ports=""
writers=()
servers=()
stop_servers() {
  for writer in "${writers[@]}"; do exec {writer}>&-; done
  for server in "${servers[@]}"; do wait "$server" || true; done
}
trap 'stop_servers; rm -rf "$root"' EXIT
while read -r server options; do
  [ -n "$server" ] || continue
  mkfifo "$root/$server.in"
  # shellcheck disable=SC2086 # the words after the name are the options
  "${KP_PROTOCOL_SERVER:?the protocol test server}" --port-file "$root/$server.port" $options < "$root/$server.in" &
  servers+=($!)
  # The server serves until its fifo's writer closes.
  exec {writer}> "$root/$server.in"
  writers+=("$writer")
  for _ in $(seq 600); do
    [ -s "$root/$server.port" ] && break
    sleep 0.05
  done
  ports="${ports}s/@$server@/$(tr -d '\n' < "$root/$server.port")/g;"
done < <(tr -d '\r' < "$source" | sed -n 's|^// protocol server: ||p')
if [ -n "$ports" ]; then sed -i "$ports" "$root/App/program.ks"; fi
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

tr -d '\r' < "$source" | sed -n 's|^.*// expect: ||p' | sed "$ports" > "$root/expected.txt"
status=0
input=$(tr -d '\r' < "$source" | sed -n 's|^// input: ||p' | head -n 1)
KP_INPUT_SCRIPT="$input" KP_DEVICE_ROOT="$root" "$root/App/$name" > "$root/output.txt" 2> "$root/shown.txt" ||
  status=$?
cat "$root/shown.txt" >&2
# shellcheck source=tests/language/run-checks.sh
source "$(dirname "$0")/run-checks.sh"
check_run "$source" "$root" "$status"
