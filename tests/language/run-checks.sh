# The checks made after a language-suite run, shared by run-program.sh and
# run-project.sh (sourced by both; their comments say what each line asks).
# check_run <source> <root> <status>: <root> holds expected.txt, output.txt
# (what the run traced) and shown.txt (what it showed); <status> is the
# run's end value.

# differing_pixels <written> <reference> [<fuzz percent>]: how many pixels
# of the two pictures differ, as `compare -metric AE` counts them.
differing_pixels() {
  compare -metric AE -fuzz "${3:-0}%" "$1" "$2" null: 2>&1 || true
}

check_traced() {
  local source=$1 root=$2
  if tr -d '\r' < "$source" | grep -q '^// sqlite table: '; then
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/sqlite-compare.py" "$source" "$root/output.txt"
    grep -vE '^(data|case|row)( |$)' "$root/output.txt" > "$root/traced.txt" || true
    mv "$root/traced.txt" "$root/output.txt"
  fi
  diff -u "$root/expected.txt" "$root/output.txt"
}

check_shown() {
  local source=$1 root=$2 text count
  while IFS= read -r text; do
    if ! grep -qF -- "$text" "$root/shown.txt"; then
      echo "not shown: $text" >&2
      return 1
    fi
  done < <(tr -d '\r' < "$source" | sed -n 's|^// expect shown: ||p')
  while IFS= read -r text; do
    count=$(grep -cF -- "$text" "$root/shown.txt" || true)
    if [ "$count" -ne 1 ]; then
      echo "shown $count times: $text" >&2
      return 1
    fi
  done < <(tr -d '\r' < "$source" | sed -n 's|^// expect shown once: ||p')
}

check_written_files() {
  local source=$1 root=$2 folder written expected fuzz fixture options golden differing
  folder=$(dirname "$source")
  while read -r written expected; do
    [ -n "$written" ] || continue
    xmllint --c14n "$root/$written" > "$root/written.c14n"
    xmllint --c14n "$folder/fixtures/$expected" > "$root/expected.c14n"
    diff -u "$root/expected.c14n" "$root/written.c14n"
    /usr/bin/python3 -c 'import sys
from lxml import etree
a, b = (etree.tostring(etree.parse(f), method="c14n") for f in sys.argv[1:])
sys.exit(a != b)' "$root/$written" "$folder/fixtures/$expected"
  done < <(tr -d '\r' < "$source" | sed -n 's|^// expect c14n: ||p')
  while read -r written fuzz fixture options; do
    [ -n "$written" ] || continue
    expected="$root/expected-pixels.${written##*.}"
    local -a words
    read -r -a words <<< "$options"
    convert "$folder/fixtures/$fixture" "${words[@]//_/ }" "$expected"
    differing=$(differing_pixels "$root/$written" "$expected" "$fuzz")
    if [ "$differing" != 0 ]; then
      echo "$written: $differing pixels differ from $fixture $options" >&2
      return 1
    fi
  done < <(tr -d '\r' < "$source" | sed -n 's|^// expect pixels: ||p')
  while read -r written golden; do
    [ -n "$written" ] || continue
    if [ -n "${KP_WRITE_GOLDENS:-}" ]; then
      cp "$root/$written" "$KP_WRITE_GOLDENS/$golden"
      continue
    fi
    differing=$(differing_pixels "$root/$written" "$folder/goldens/$golden")
    if [ "$differing" != 0 ]; then
      echo "picture $written differs from goldens/$golden: $differing" >&2
      return 1
    fi
  done < <(tr -d '\r' < "$source" | sed -n 's|^// expect picture: ||p')
}

check_end() {
  local source=$1 root=$2 status=$3 end
  end=$(tr -d '\r' < "$source" | sed -n 's|^.*// expect end value: ||p' | tail -n 1)
  if grep -qF "Position of the error:" "$root/shown.txt" &&
    ! tr -d '\r' < "$source" | grep -q '^// expect shown'; then
    echo "the program stopped on an error it does not expect" >&2
    return 1
  fi
  if [ "$status" -ne "${end:-0}" ]; then
    echo "end value $status, expected ${end:-0}" >&2
    return 1
  fi
}

check_run() {
  check_traced "$1" "$2"
  check_shown "$1" "$2"
  check_written_files "$1" "$2"
  check_end "$1" "$2" "$3"
}
