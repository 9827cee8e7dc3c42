// Arrays beside the standard library: sorting 32-bit integers against
// std::sort on the same values, and appending elements one at a time against
// std::vector::push_back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArraySort.h"

namespace {

// The seed is fixed, so for a given size both sort benchmarks get the same values in the same
// order.
std::vector<int32_t> RandomValues(size_t n) {
  std::mt19937 generator(12345);
  std::vector<int32_t> values(n);
  for (int32_t& v : values) v = int32_t(generator());
  return values;
}

void BM_ArraySort(benchmark::State& state) {
  const std::vector<int32_t> values = RandomValues(size_t(state.range(0)));
  CExecContext context;
  CXError error;
  CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
  // One dimension is passed as a pointer to its extent, here the number of values to sort.
  const int32_t n = int32_t(values.size());
  pArray->bInitDimensions(1, &n, kArrayWorkingCopy, nullptr, &context, &error);
  // Both sorts include the copy of the unsorted values into place.
  for (auto _ : state) {
    // Puts the unsorted values back, as the sort works in place; without this, passes after the
    // first would sort values already in order. The 4 is the size of an int32_t.
    std::memcpy(pArray->pData(), values.data(), values.size() * 4);
    bSortByColumn(*pArray, true, 1, 0, false, &context, &error);
    benchmark::DoNotOptimize(pArray->pData());
  }
  // Gives up the array made by pNewArray, after the timed loop, with the context it was set up
  // with.
  pArray->Release(&context);
}

void BM_StdSort(benchmark::State& state) {
  const std::vector<int32_t> values = RandomValues(size_t(state.range(0)));
  std::vector<int32_t> work(values.size());
  for (auto _ : state) {
    std::memcpy(work.data(), values.data(), values.size() * 4);
    std::sort(work.begin(), work.end());
    benchmark::DoNotOptimize(work.data());
  }
}

// Starts each pass from a new array of zero rows, so the cost of growing is part of the
// measurement. BM_VectorAppend does likewise by not reserving.
void BM_ArrayAppend(benchmark::State& state) {
  CExecContext context;
  CXError error;
  const int32_t nCount = int32_t(state.range(0));
  for (auto _ : state) {
    CArray* pArray = pNewArray(kArrayWorkingCopy, CValueType(8, 0));
    const int32_t nEmpty = 0;
    pArray->bInitDimensions(1, &nEmpty, kArrayWorkingCopy, nullptr, &context, &error);
    for (int32_t i = 0; i < nCount; ++i) {
      // The returned pointer is where the new row's 4 bytes are written; it is fetched again for
      // each element and not kept across appends.
      uint8_t* p = pArray->pAppendRow(&context, &error);
      std::memcpy(p, &i, sizeof i);
    }
    benchmark::DoNotOptimize(pArray->pData());
    // Released inside the timed pass, as the vector on the other side is destroyed at the end of
    // its pass.
    pArray->Release(&context);
  }
}

void BM_VectorAppend(benchmark::State& state) {
  const int32_t nCount = int32_t(state.range(0));
  for (auto _ : state) {
    std::vector<int32_t> values;
    for (int32_t i = 0; i < nCount; ++i) values.push_back(i);
    benchmark::DoNotOptimize(values.data());
  }
}

}  // namespace

// The sizes must stay the same within a pair, or its two results cannot be compared.
BENCHMARK(BM_ArraySort)->Arg(1000)->Arg(100000);
BENCHMARK(BM_StdSort)->Arg(1000)->Arg(100000);
BENCHMARK(BM_ArrayAppend)->Arg(1000)->Arg(100000);
BENCHMARK(BM_VectorAppend)->Arg(1000)->Arg(100000);
