// Nested frames from the thread's stack block pool against malloc and free
// of the same sizes, given back in reverse order as calls return.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "vm/types/pools/StackBlockPool.h"

namespace {

constexpr int kDepth = 16;  // frames alive at once
// Sizes of a call's frame and its temporaries, varied as real calls vary.
constexpr size_t kSizes[kDepth] = {96, 40, 160, 24, 96, 64, 200, 32, 96, 48, 128, 24, 80, 40, 256, 16};

void BM_StackBlockPoolFrames(benchmark::State& state) {
  void* blocks[kDepth];
  for (auto _ : state) {
    for (int i = 0; i < kDepth; ++i) {
      blocks[i] = pAllocateThreadBlock(kSizes[i]);
      std::memset(blocks[i], 0, kSizes[i]);
    }
    benchmark::DoNotOptimize(blocks);
    for (int i = kDepth; i-- > 0;) FreeThreadBlock(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kDepth);
}

void BM_MallocFrames(benchmark::State& state) {
  void* blocks[kDepth];
  for (auto _ : state) {
    for (int i = 0; i < kDepth; ++i) {
      blocks[i] = std::malloc(kSizes[i]);
      std::memset(blocks[i], 0, kSizes[i]);
    }
    benchmark::DoNotOptimize(blocks);
    for (int i = kDepth; i-- > 0;) std::free(blocks[i]);
  }
  state.SetItemsProcessed(state.iterations() * kDepth);
}

}  // namespace

BENCHMARK(BM_StackBlockPoolFrames);
BENCHMARK(BM_MallocFrames);
