// Multiply and divide of the language's decimal numbers, 10^6 operations
// per iteration. Their peer is python3's decimal module (libmpdec), timed
// on the same operands by bench/decimal_peer.sh in the same run.
#include <benchmark/benchmark.h>

#include "vm/types/numeric/Decimal.h"

namespace {

constexpr int kOperations = 1000000;
constexpr char kLeft[] = "12345.6789";
constexpr char kRight[] = "98.7654321";
constexpr char kDivisor[] = "3.3";

template <int (*Operation)(const CDecimal&, const CDecimal&, CDecimal*) noexcept>
void Run(benchmark::State& state, const char* left, const char* right) {
  CDecimal a, b, result;
  a.nSetFromText(left);
  b.nSetFromText(right);
  for (auto _ : state) {
    for (int i = 0; i < kOperations; ++i) {
      benchmark::DoNotOptimize(Operation(a, b, &result));
      benchmark::DoNotOptimize(result);
    }
  }
  state.SetItemsProcessed(state.iterations() * kOperations);
}

void BM_DecimalMultiply(benchmark::State& state) { Run<CDecimal::nMultiply>(state, kLeft, kRight); }
void BM_DecimalDivide(benchmark::State& state) { Run<CDecimal::nDivide>(state, kLeft, kDivisor); }

}  // namespace

BENCHMARK(BM_DecimalMultiply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecimalDivide)->Unit(benchmark::kMillisecond);
