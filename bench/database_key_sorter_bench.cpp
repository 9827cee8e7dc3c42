// The engine's key sorter beside std::stable_sort in the same run: the same
// 16-byte entries (12-byte keys, 4-byte record numbers), sorted by
// std::stable_sort in memory and by the key sorter given a memory budget
// of a tenth of them, so that it sorts runs, writes them to temporary
// files of the device root and merges them while reading back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "database/records/KeySorter.h"
#include "bench/BenchDeviceRoot.h"

namespace {

constexpr uint32_t kKeyLength = 12;
using Entry = std::array<uint8_t, kKeyLength + 4>;

std::vector<Entry> Entries(size_t count) {
  std::mt19937 random(7);
  std::vector<Entry> entries(count);
  for (size_t n = 0; n < count; ++n) {
    for (uint32_t i = 0; i < kKeyLength; ++i) entries[n][i] = uint8_t(random());
    std::memcpy(entries[n].data() + kKeyLength, &n, 4);
  }
  return entries;
}

void BM_StableSortInMemory(benchmark::State& state) {
  const std::vector<Entry> entries = Entries(size_t(state.range(0)));
  for (auto _ : state) {
    std::vector<Entry> copy = entries;
    std::stable_sort(copy.begin(), copy.end());
    benchmark::DoNotOptimize(copy.data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_KeySorterOverMemory(benchmark::State& state) {
  BenchDeviceRoot root{"sort-bench"};
  const std::vector<Entry> entries = Entries(size_t(state.range(0)));
  for (auto _ : state) {
    CKeySorter sorter(kKeyLength, false);
    sorter.SetMemoryFigures(entries.size() * sizeof(Entry) / 10, 0);
    sorter.Start(int64_t(entries.size()), nullptr);
    for (const Entry& entry : entries) std::memcpy(sorter.pNextSlot(), entry.data(), entry.size());
    sorter.Finish();
    const uint8_t* key = nullptr;
    int64_t number = 0;
    while (sorter.bNextSorted(&key, &number)) benchmark::DoNotOptimize(key);
    state.counters["runs"] = sorter.nRunCount();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StableSortInMemory)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeySorterOverMemory)->Arg(200000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
