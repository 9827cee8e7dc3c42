// Variable blocks from the per-thread pools against new/delete of the same
// size.
#include <benchmark/benchmark.h>

#include <cstring>

#include "vm/types/pools/ThreadPools.h"

namespace {

constexpr size_t kVariableBytes = 80;  // about the size of a variable object
constexpr int kBatch = 8;              // temporaries alive at once

struct SBlock {
  unsigned char bytes[kVariableBytes];
};

void BM_PoolVariableBlocks(benchmark::State& state) {
  void* blocks[kBatch];
  for (auto _ : state) {
    for (void*& p : blocks) {
      p = pPoolTake(kPoolFullVariable, kVariableBytes);
      std::memset(p, 0, kVariableBytes);
    }
    benchmark::DoNotOptimize(blocks);
    for (void* p : blocks) PoolGive(kPoolFullVariable, p);
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_NewDeleteVariableBlocks(benchmark::State& state) {
  SBlock* blocks[kBatch];
  for (auto _ : state) {
    for (SBlock*& p : blocks) p = new SBlock{};
    benchmark::DoNotOptimize(blocks);
    for (SBlock* p : blocks) delete p;
  }
  state.SetItemsProcessed(state.iterations() * kBatch);
}

BENCHMARK(BM_PoolVariableBlocks);
BENCHMARK(BM_NewDeleteVariableBlocks);

}  // namespace
