#!/usr/bin/env bash
# Packs an example application and runs it headless through appcentre200:
# kpack compiles its Kelscript source with the framework's run-time
# compiler into the program's container, and the program runs in a device
# root of its own with the machine of the framework folder named in its
# settings. Prints the trace lines; checks them against the example's
# expected-output.txt and the end value against its end-value.txt, and
# exits 0 when both are as expected.
# Each window the program opens is saved as a screenshot when it has first
# painted and again as it closes (in KP_SCREENSHOTS when set, else in the
# run's own folder); an example with a screen-words.txt has the words its
# windows must show read back from those screenshots by OCR (tesseract),
# each line naming a screenshot (a pattern of its file name) and the words
# it shows.
# The example is examples/squares unless named (examples/window opens a
# window on the headless display); "assembly" packs squares
# from its byte-code assembly (a fixture of the packer's tests) through the
# fixture kit instead.
# Usage: run-example.sh <framework-folder> [<example>|assembly]
set -euo pipefail
framework=$(cd "${1:?usage: run-example.sh <framework-folder> [<example>|assembly]}" && pwd)
choice=${2:-squares}
top="$(cd "$(dirname "$0")/.." && pwd)"
name=$choice
[ "$choice" = assembly ] && name=squares
example="$top/examples/$name"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

mkdir "$root/App"
cp "$example/settings.kx" "$root/App/"
printf '[FRAMEWORK]\nVMPATH=%s\n' "$framework/kp200vm.so" >> "$root/App/settings.kx"
if [ "$choice" = assembly ]; then
  printf '[APPLICATION]\nNAME=Squares\nCONTAINER=Squares.kvl\nFRAMEWORK=x\n' > "$root/App/project.ini"
  "$framework/kpfixture" application "$root/App/Squares.kvl" Squares "$top/tests/launcher/kpack/squares.kasm" \
    --local nNumber --local nSum
else
  cp "$example"/project.ini "$example"/*.ks "$root/App/"
  for window in "$example"/*.kwin; do [ -e "$window" ] && cp "$window" "$root/App/"; done
  # An example with data files has its analysis described in analysis.txt
  # (<file> <name> <data-file> <physical-name> <item>...), which kpfixture
  # writes into the application's folder.
  if [ -e "$example/analysis.txt" ]; then
    read -r file rest < "$example/analysis.txt"
    # shellcheck disable=SC2086 # the words after the file are the arguments
    "$framework/kpfixture" analysis "$root/App/$file" $rest
  fi
fi
# The program is named after the choice and the display: the launcher
# refuses a second instance of a program that runs, and the choices (one
# of them on two displays) may run side by side.
program="$root/App/$choice${KP_DISPLAY:+-$KP_DISPLAY}"
"$framework/kpack" "$root/App" "$program"

status=0
# An example with an input.txt is given that scripted input (the typing of
# a user, KP_INPUT_SCRIPT).
input=""
[ -f "$example/input.txt" ] && input=$(tr -d '\r\n' < "$example/input.txt")
shots=${KP_SCREENSHOTS:-$root/screens}
mkdir -p "$shots"
KP_SCREENSHOT_DIR="$shots" KP_INPUT_SCRIPT="$input" KP_DEVICE_ROOT="$root" "$program" > "$root/output.txt" || status=$?
cat "$root/output.txt"
echo "end value: $status"
diff -u "$example/expected-output.txt" "$root/output.txt"
[ "$status" -eq "$(cat "$example/end-value.txt")" ]
[ -f "$example/screen-words.txt" ] || exit 0
if ! command -v tesseract > /dev/null || ! command -v convert > /dev/null; then
  echo "tesseract or convert is not installed: the screenshots are not read"
  exit 0
fi
unread=0
while read -r pattern words; do
  case $pattern in ''|'#'*) continue ;; esac
  shot=$(find "$shots" -name "$pattern" | sort | head -n 1)
  if [ -z "$shot" ]; then
    echo "no screenshot $pattern"
    unread=1
    continue
  fi
  text=$(bash "$top/tools/read-screen.sh" "$shot")
  for word in $words; do
    grep -qwF -- "$word" <<< "$text" || { echo "$(basename "$shot"): \"$word\" not read (read: $(tr '\n' ' ' <<< "$text"))"; unread=1; }
  done
done < "$example/screen-words.txt"
exit $unread
