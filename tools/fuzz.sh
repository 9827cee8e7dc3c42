#!/usr/bin/env bash
# Runs every fuzz program in <folder> for <seconds> each, several at once,
# starting from its seed corpus fuzz/corpus/<name> when there is one and with
# the dictionary of its input's format from fuzz/dict. Leaks fail a run,
# and so does an input that takes more than 10 seconds (leaks are not
# looked for when KP_LEAK_CHECK=0). The readers of the
# most complex input run longer.
set -euo pipefail
folder=$1
seconds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
leaks=${KP_LEAK_CHECK:-1}
emulated=${KP_FUZZ_EMULATED:-0}
export ASAN_OPTIONS=detect_leaks=$leaks
# Readers of containers, code modules and directories, element files, the
# project description, the three serialization forms and XML documents.
long_targets=" container_reader_fuzz code_module_fuzz code_directory_fuzz element_file_fuzz project_description_fuzz
  binary_serialization_fuzz xml_serialization_fuzz json_serialization_fuzz xml_document_fuzz "
long_factor=6
# Targets whose leaks are known and not mended yet, each with its reason
# (none today).
leak_known=" "

# The dictionary of a target's input format, when it reads text.
dictionary_of() {
  case $1 in
    json_*) echo json ;;
    xml_*) echo xml ;;
    project_description_fuzz) echo project_description ;;
    sql_*) echo sql ;;
  esac
}

# Under the emulator the sanitizer itself may stop a run: its allocator is
# given memory outside the range it watches, thread stacks are misread and
# the per-input alarm may never come. A stop counts as a finding only when
# the input libFuzzer saved for it fails again on its own.
reproduced() {
  local target=$1 name=$2 unit
  unit=$(ls "$work/$name"-* 2>/dev/null | head -n 1)
  [ -n "$unit" ] || return 1
  ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 120 "$target" -timeout=60 "$unit" >"$work/$name.again.log" 2>&1 && return 1
  grep -q "ERROR: AddressSanitizer\|ERROR: UndefinedBehaviorSanitizer\|runtime error\|ERROR: libFuzzer" \
    "$work/$name.again.log" || return 1
  grep -q "AddressSanitizer: CHECK failed" "$work/$name.again.log" && return 1
  tail -n 40 "$work/$name.again.log" >>"$work/$name.log"
  return 0
}

run_one() {
  local target=$1 name corpus time dictionary options=()
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  dictionary=$(dictionary_of "$name")
  [ -n "$dictionary" ] && options+=(-dict="$root/fuzz/dict/$dictionary.dict")
  time=$seconds
  [[ "$long_targets" == *" $name "* ]] && time=$((seconds * long_factor))
  local asan=detect_leaks=$leaks
  [[ "$leak_known" == *" $name "* ]] && asan=detect_leaks=0
  # Under the emulator the per-input time limit's alarm may never come: the
  # whole run is also bounded by the wall clock there.
  local bound=()
  [ "$emulated" = 1 ] && bound=(timeout -s KILL $((time + 90)))
  local status=0
  ASAN_OPTIONS=$asan "${bound[@]}" "$target" -max_total_time="$time" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=0 "${options[@]}" -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1 ||
    status=$?
  if [ $status = 0 ]; then
    echo "fuzz: $name ok (${time}s)"
  elif [ "$emulated" = 1 ] && ! reproduced "$target" "$name"; then
    echo "fuzz: $name ok; its stop under the emulator (exit $status) is not reproduced by the input it saved"
  else
    echo "fuzz: $name FAILED"; tail -n 40 "$work/$name.log"; return 1
  fi
}
export -f run_one dictionary_of reproduced
export work root seconds long_targets long_factor leak_known leaks emulated

targets=$(find "$folder" -maxdepth 1 -type f -name '*_fuzz' | sort)
[ -n "$targets" ] || { echo "fuzz: no targets in $folder"; exit 1; }
count=$(echo "$targets" | wc -l)
failed=0
echo "$targets" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}' || failed=1
if [ $failed -eq 0 ]; then echo "fuzz: $count passed, 0 failed"; else echo "fuzz: some targets failed"; exit 1; fi
