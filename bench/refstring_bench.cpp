// Copies and appends of reference-counted strings against std::u16string.
#include <benchmark/benchmark.h>

#include <string>

#include "common/strings/CRefString.h"

namespace {

// Times copying a 16-bit text and building one by repeated appends, pairing CRefString with
// std::u16string on the same input. The copy source is made before the timed loop, so an iteration
// there pays just for making and destroying one copy. The append pair starts from an empty string
// in every iteration, so growth of the block is part of its time.
constexpr char16_t kText[] = u"Kelscript r\u00E9f\u00E9rence \u00E0 copier, 48 caract\u00E8res!";
// sizeof counts the closing zero unit, and the minus one leaves it out, so appended pieces join
// without zeros between them.
constexpr int32_t kTextLength = sizeof(kText) / sizeof(kText[0]) - 1;

void BM_RefStringCopy(benchmark::State& state) {
  CRefString source;
  source.nAssignWide(kText, kTextLength);
  for (auto _ : state) {
    CRefString copy(source);
    benchmark::DoNotOptimize(copy.pText());
  }
}

void BM_U16StringCopy(benchmark::State& state) {
  const std::u16string source(kText, kTextLength);
  for (auto _ : state) {
    std::u16string copy(source);
    benchmark::DoNotOptimize(copy.data());
  }
}

// A string built from a number of pieces (the argument), from a short text
// to one of about 6 KB.
void BM_RefStringAppend(benchmark::State& state) {
  const int64_t nPieces = state.range(0);
  for (auto _ : state) {
    CRefString s;
    for (int64_t i = 0; i < nPieces; ++i) s.nAppend(kText, kTextLength);
    benchmark::DoNotOptimize(s.pText());
  }
  state.SetItemsProcessed(state.iterations() * nPieces);
}

void BM_U16StringAppend(benchmark::State& state) {
  const int64_t nPieces = state.range(0);
  for (auto _ : state) {
    std::u16string s;
    for (int64_t i = 0; i < nPieces; ++i) s.append(kText, kTextLength);
    benchmark::DoNotOptimize(s.data());
  }
  state.SetItemsProcessed(state.iterations() * nPieces);
}

BENCHMARK(BM_RefStringCopy);
BENCHMARK(BM_U16StringCopy);
BENCHMARK(BM_RefStringAppend)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_U16StringAppend)->Arg(4)->Arg(16)->Arg(64);

}  // namespace
