// The list box's own rows, each beside a peer: 100,000 program-row appends
// beside std::vector::push_back; sorted inserts beside std::vector with
// lower_bound; every row's text beside std::u16string appends, at growing
// row counts so that the growth shows (it must be linear).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "tests/controls/listcontent/TestListSource.h"

namespace {

// Times three list box operations, each against a standard-library peer working on the same
// generated keys: appending rows, inserting into a sorted list, and joining all rows into one
// text. The first two build and release a fresh list in every pass, so that cost is measured too.
// The text benchmark fills its list once and times only the reading, over several row counts, to
// fit the growth against a linear curve.
constexpr int kRecords = 100000;
constexpr int kSortedRows = 10000;

using listtest::Key;

// Starts the controls library once per process, on the first call, and aborts if the start or the
// creation fails, so callers use the result unchecked. The caller must give the list back with
// nReleaseReference.
CListBox* NewList() {
  static const bool started = [] { return nStartControlsLibrary(reinterpret_cast<void*>(0x7705)) == 1; }();
  if (!started) std::abort();
  IFieldWindowPart* made = nullptr;
  if (CListBox::nCreate(&made) < 0 || !made) std::abort();
  return static_cast<CListBox*>(made);
}

// Keys in a shuffled order, the same in every run.
std::vector<std::u16string> ShuffledKeys(int count) {
  std::vector<std::u16string> keys;
  for (int n = 0; n < count; ++n) keys.push_back(Key(n));
  // The fixed seed gives both insert benchmarks the same order of keys.
  std::shuffle(keys.begin(), keys.end(), std::mt19937(89));
  return keys;
}

void BM_ProgramRowAppends(benchmark::State& state) {
  for (auto _ : state) {
    CListBox* list = NewList();
    for (int n = 0; n < kRecords; ++n) list->nAppendRow(Key(n), 0);
    benchmark::DoNotOptimize(list->nGetRowCount());
    list->nReleaseReference();
  }
}
BENCHMARK(BM_ProgramRowAppends)->Unit(benchmark::kMillisecond);

void BM_VectorAppends(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::u16string> rows;
    // The key is made inside the loop here as in the list's benchmark, so both sides carry that
    // cost.
    for (int n = 0; n < kRecords; ++n) rows.push_back(Key(n));
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_VectorAppends)->Unit(benchmark::kMillisecond);

void BM_SortedInserts(benchmark::State& state) {
  const std::vector<std::u16string> keys = ShuffledKeys(kSortedRows);
  for (auto _ : state) {
    CListBox* list = NewList();
    // Set while the list is still empty, before the first row goes in.
    list->sorted = 1;
    for (const std::u16string& key : keys) list->nAddRowText(key);
    benchmark::DoNotOptimize(list->nGetRowCount());
    list->nReleaseReference();
  }
}
BENCHMARK(BM_SortedInserts)->Unit(benchmark::kMillisecond);

void BM_VectorLowerBoundInserts(benchmark::State& state) {
  const std::vector<std::u16string> keys = ShuffledKeys(kSortedRows);
  for (auto _ : state) {
    std::vector<std::u16string> rows;
    // lower_bound finds the first row not less than the key, so the vector stays sorted after each
    // insert; the rows behind that place are shifted by one.
    for (const std::u16string& key : keys) rows.insert(std::lower_bound(rows.begin(), rows.end(), key), key);
    benchmark::DoNotOptimize(rows.data());
  }
}
BENCHMARK(BM_VectorLowerBoundInserts)->Unit(benchmark::kMillisecond);

void BM_AllRowsText(benchmark::State& state) {
  CListBox* list = NewList();
  for (int n = 0; n < state.range(0); ++n) list->nAppendRow(Key(n), 0);
  for (auto _ : state) benchmark::DoNotOptimize(list->GetAllRowsText().size());
  list->nReleaseReference();
  state.SetComplexityN(state.range(0));
}
// Range adds the powers of two between its ends, so the row counts are 12500, 16384, 32768, 65536
// and 100000.
BENCHMARK(BM_AllRowsText)->RangeMultiplier(2)->Range(12500, kRecords)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_U16StringAppends(benchmark::State& state) {
  for (auto _ : state) {
    std::u16string all;
    for (int n = 0; n < state.range(0); ++n) {
      // The separator goes before every row but the first, so three rows get two of them and none
      // trails.
      if (n) all += u"\r\n";
      all += Key(n);
    }
    benchmark::DoNotOptimize(all.size());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_U16StringAppends)->RangeMultiplier(2)->Range(12500, kRecords)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
