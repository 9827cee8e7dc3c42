#!/usr/bin/env bash
# Runs every fuzz program in <folder> for <seconds> each, several at once,
# starting from its seed corpus fuzz/corpus/<name> when there is one.
set -euo pipefail
folder=$1
seconds=${2:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS=detect_leaks=0

run_one() {
  local target=$1 name corpus
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  if "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
      -artifact_prefix="$work/$name-" "$corpus" >"$work/$name.log" 2>&1; then
    echo "fuzz: $name ok"
  else
    echo "fuzz: $name FAILED"; tail -n 40 "$work/$name.log"; return 1
  fi
}
export -f run_one
export work root seconds

targets=$(find "$folder" -maxdepth 1 -type f -name '*_fuzz' | sort)
[ -n "$targets" ] || { echo "fuzz: no targets in $folder"; exit 1; }
count=$(echo "$targets" | wc -l)
failed=0
echo "$targets" | xargs -P "$(nproc)" -I{} bash -c 'run_one {}' || failed=1
if [ $failed -eq 0 ]; then echo "fuzz: $count passed, 0 failed"; else echo "fuzz: some targets failed"; exit 1; fi
