// String blocks of 16 to 200 bytes from the pooled string allocator against
// the same blocks (capacity + 24 bytes) straight from malloc and free.
// Each round takes a batch of blocks (the argument), writes into each and
// gives them all back.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "vm/variables/strings/StringAllocator.h"

namespace {

constexpr std::array<uint32_t, 8> kSizes = {16, 24, 40, 64, 100, 120, 160, 200};
constexpr int kMaxBatch = 20;

void BM_PooledStringBlocks(benchmark::State& state) {
  CStringAllocator allocator;
  const int nBatch = int(state.range(0));
  char* blocks[kMaxBatch];
  size_t nNext = 0;
  for (auto _ : state) {
    for (int i = 0; i < nBatch; ++i) {
      const uint32_t n = kSizes[nNext++ % kSizes.size()];
      if (allocator.nAllocate(&blocks[i], n) != 0) state.SkipWithError("no memory");
      std::memset(blocks[i], 'x', n);
    }
    benchmark::DoNotOptimize(blocks);
    for (int i = 0; i < nBatch; ++i) allocator.Free(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * nBatch);
}

// The same block layout made by hand on malloc: header, text, zero bytes.
void BM_MallocStringBlocks(benchmark::State& state) {
  const int nBatch = int(state.range(0));
  char* blocks[kMaxBatch];
  size_t nNext = 0;
  for (auto _ : state) {
    for (int i = 0; i < nBatch; ++i) {
      const uint32_t n = kSizes[nNext++ % kSizes.size()];
      void* p = std::malloc(n + kRefStringBlockExtra);
      if (!p) state.SkipWithError("no memory");
      auto* h = new (p) SRefStringHeader{};
      h->nRefs.store(1, std::memory_order_relaxed);
      h->nCapacity = n;
      blocks[i] = RefStringTextOf(h);
      blocks[i][n] = blocks[i][n + 1] = 0;
      std::memset(blocks[i], 'x', n);
    }
    benchmark::DoNotOptimize(blocks);
    for (int i = 0; i < nBatch; ++i) std::free(RefStringHeaderOf(blocks[i]));
  }
  state.SetItemsProcessed(state.iterations() * nBatch);
}

BENCHMARK(BM_PooledStringBlocks)->Arg(1)->Arg(16);
BENCHMARK(BM_MallocStringBlocks)->Arg(1)->Arg(16);

}  // namespace
