#!/bin/sh
# Runs the decimal benchmark and, in the same run, its peer: python3's
# decimal module (the C implementation, libmpdec) on the same operands,
# 10^6 multiplies and 10^6 divides. Prints the milliseconds of each and the
# ratio peer / ours (above 1: ours is faster).
# Usage: bench/decimal_peer.sh <build folder>
set -eu
build=${1:-build-rel}
# The best of five runs on each side, so that a busy machine slows neither.
ours=$("$build/bench/decimal_bench" --benchmark_format=csv --benchmark_repetitions=5 2>/dev/null |
  awk -F, '/BM_Decimal[A-Za-z]*"/ {gsub(/"/, "", $1); if (!($1 in best) || $3 < best[$1]) best[$1] = $3}
           END {for (n in best) print n, best[n]}')
python3 - "$ours" <<'PY'
import sys, timeit, decimal
assert decimal.__libmpdec_version__
a, b, d = decimal.Decimal("12345.6789"), decimal.Decimal("98.7654321"), decimal.Decimal("3.3")
peer = {
    "BM_DecimalMultiply": min(timeit.repeat("a * b", globals=globals(), number=1000000, repeat=5)) * 1000,
    "BM_DecimalDivide": min(timeit.repeat("a / d", globals=globals(), number=1000000, repeat=5)) * 1000,
}
for line in sys.argv[1].splitlines():
    name, ms = line.split()
    ms = float(ms)
    print(f"{name}: ours {ms:.1f} ms, python decimal {peer[name]:.1f} ms, ratio {peer[name] / ms:.2f}")
PY
