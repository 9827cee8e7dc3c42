#!/bin/sh
# Runs the chart benchmark (200 pie charts of 12 sectors with a title,
# labels and a legend, 640 x 480, each saved as PNG) and, in the same run,
# its peer: gnuplot drawing the same 200 charts with its pngcairo terminal in
# one process. Prints the milliseconds of each (the best of RUNS runs, 3 by
# default) and the ratio peer / ours (above 1: ours is faster).
# Usage: [RUNS=n] bench/charts_pie_peer.sh <build folder>
set -eu
build=${1:-build-rel}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
runs=${RUNS:-3}
ours=$(for run in $(seq "$runs"); do
  KP_DEVICE_ROOT="$out" "$build/bench/charts_pie_bench" --benchmark_format=csv 2>/dev/null |
    awk -F, '/BM_PieChartsSavedAsPng/ {print $3}'
done | sort -n | head -1)
test -n "$ours" || { echo "the chart benchmark failed" >&2; exit 1; }
test -s "$out/ours200.png" || { echo "the chart benchmark saved no picture" >&2; exit 1; }
cat > "$out/pies.gp" <<GP
set terminal pngcairo size 640,480
set style fill solid 1.0 border rgb "white"
set size ratio -1
unset border; unset tics
set xrange [-1.3:2.4]; set yrange [-1.2:1.2]
set key right center
do for [n=1:200] {
  set output sprintf("$out/peer%d.png", n)
  set title sprintf("Sales %d", n)
  total = 0
  do for [i=1:12] { total = total + ((i * 7 + n) % 23 + 1) }
  array a[13]
  a[1] = 90.0
  do for [i=1:12] { a[i + 1] = a[i] - 360.0 * ((i * 7 + n) % 23 + 1) / total }
  plot for [i=1:12] '+' using (0):(0):(1):(a[i + 1]):(a[i]) every ::0::0 with circles lc i title sprintf("Region %d", i)
}
GP
peer=$( { /usr/bin/time -f %e gnuplot "$out/pies.gp" >/dev/null; } 2>&1 | tail -1)
for run in $(seq 2 "$runs"); do
  again=$( { /usr/bin/time -f %e gnuplot "$out/pies.gp" >/dev/null; } 2>&1 | tail -1)
  peer=$(printf '%s\n%s\n' "$peer" "$again" | sort -n | head -1)
done
test -s "$out/peer200.png" || { echo "gnuplot saved no picture" >&2; exit 1; }
awk -v ours="$ours" -v peer="$peer" 'BEGIN {
  printf "PieChartsSavedAsPng: ours %.0f ms, gnuplot pngcairo %.0f ms, ratio %.2f\n", ours, peer * 1000, peer * 1000 / ours }'
