// Associative array insert and lookup beside std::unordered_map with the
// same keys: integer keys and text keys, values of 32-bit integers. Keys
// are in the key type's form already (as the interpreter hands them over
// after reading the index), so both sides measure the table itself.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/values/CTypedValue.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/assocarrays/AssociativeArray.h"
#include "vm/types/values/BindOwnValueOperations.h"

namespace {

// A table that stays in the caches and one that does not.
constexpr int kSmall = 1000;
constexpr int kLarge = 10000;

// Each call starts again from the same seed, so the 1000 small keys are the first 1000 of the
// large set. Repeated values are not filtered out.
std::vector<int32_t> IntKeys(int nCount) {
  std::mt19937 random(7);
  std::vector<int32_t> keys(size_t(nCount), 0);
  for (int32_t& k : keys) k = int32_t(random());
  return keys;
}

// Writes the digits of each integer key lowest first: 120 becomes "key021", and 0 would give just
// "key". The cast to unsigned matters for negative keys, whose remainders would otherwise be
// negative and give characters below '0'.
std::vector<std::u16string> TextKeys(int nCount) {
  std::vector<std::u16string> keys;
  for (int32_t k : IntKeys(nCount)) {
    std::u16string text = u"key";
    for (uint32_t n = uint32_t(k); n; n /= 10) text += char16_t(u'0' + n % 10);
    keys.push_back(text);
  }
  return keys;
}

// Makes a description of the key and value types, clones the working array from it and drops the
// description again. The reference taken by AddRef holds the description until the clone exists.
// The caller owns the result and ends it with Release().
CAssociativeArray* pNewArray(uint16_t nKeyType) {
  BindOwnValueOperations();
  auto* pDescription = new CAssociativeArray(CValueType(kTypeInt32, 0), nKeyType, 0, 0);
  pDescription->AddRef();
  CAssociativeArray* pArray = pDescription->pClone(-1);
  pDescription->Release();
  pArray->bInitialise(nullptr);
  return pArray;
}

// The two Key overloads let TypedKeys serve both kinds of key. This one must be declared ahead of
// that template: a plain integer argument brings in no namespace in which a later overload could
// be found.
CTypedValue Key(int32_t k) {
  CTypedValue v;
  v.SetInt32(k);
  return v;
}
CTypedValue Key(const std::u16string& k) {
  CTypedValue v;
  v.SetString(k.c_str());
  return v;
}

// Stores each key's position in the list as its value, the same values BM_StdInsert and
// BM_StdLookup put into their maps.
void Insert(CAssociativeArray& array, const std::vector<CTypedValue>& keys, CExecContext* pContext) {
  CStackEntry value;
  for (size_t i = 0; i < keys.size(); ++i) {
    value.SetInt32(int32_t(i));
    array.bSetPair(keys[i], keys[i], value, pContext, nullptr);
  }
}

// Called before the timed loops, so that building the typed keys is not measured.
template <class K>
std::vector<CTypedValue> TypedKeys(const std::vector<K>& keys) {
  std::vector<CTypedValue> typed;
  for (const K& k : keys) typed.push_back(Key(k));
  return typed;
}

// A pass covers making the table, filling it and releasing it, which matches the map in
// BM_StdInsert being built and destroyed within its pass.
template <class K>
void BM_AssocInsert(benchmark::State& state, const std::vector<K>& keys, uint16_t nKeyType) {
  const std::vector<CTypedValue> typed = TypedKeys(keys);
  CExecContext context;
  for (auto _ : state) {
    CAssociativeArray* pArray = pNewArray(nKeyType);
    Insert(*pArray, typed, &context);
    benchmark::DoNotOptimize(pArray->nCount());
    pArray->Release();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

// The table is filled once, before timing, and then read in the order of insertion.
template <class K>
void BM_AssocLookup(benchmark::State& state, const std::vector<K>& keys, uint16_t nKeyType) {
  const std::vector<CTypedValue> typed = TypedKeys(keys);
  CExecContext context;
  CAssociativeArray* pArray = pNewArray(nKeyType);
  Insert(*pArray, typed, &context);
  for (auto _ : state) {
    int64_t nSum = 0;
    CStackEntry out;
    for (const CTypedValue& key : typed) {
      pArray->bGetValue(&out, key, &context, nullptr);
      // Adding up the values makes the lookups' results needed, so they cannot be optimised away.
      // With 1000 distinct keys the sum is 0 + 1 + ... + 999 = 499500.
      nSum += out.Get<int32_t>();
    }
    benchmark::DoNotOptimize(nSum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
  pArray->Release();
}

// The map is given no size in advance, so its rehashing is timed too. A repeated key overwrites
// the earlier value.
template <class K>
void BM_StdInsert(benchmark::State& state, const std::vector<K>& keys) {
  for (auto _ : state) {
    std::unordered_map<K, int32_t> map;
    for (size_t i = 0; i < keys.size(); ++i) map[keys[i]] = int32_t(i);
    benchmark::DoNotOptimize(map.size());
  }
  state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

template <class K>
void BM_StdLookup(benchmark::State& state, const std::vector<K>& keys) {
  std::unordered_map<K, int32_t> map;
  for (size_t i = 0; i < keys.size(); ++i) map[keys[i]] = int32_t(i);
  for (auto _ : state) {
    int64_t nSum = 0;
    for (const K& k : keys) {
      auto it = map.find(k);
      // A key that is not found adds 0, so the end iterator is not dereferenced.
      nSum += it != map.end() ? it->second : 0;
    }
    benchmark::DoNotOptimize(nSum);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(keys.size()));
}

// Built during static initialisation, before main runs the benchmarks, so generating keys is not
// timed. The benchmarks take them by reference and do not copy the lists.
const std::vector<int32_t> gIntKeys = IntKeys(kLarge);
const std::vector<std::u16string> gTextKeys = TextKeys(kLarge);
const std::vector<int32_t> gSmallIntKeys = IntKeys(kSmall);
const std::vector<std::u16string> gSmallTextKeys = TextKeys(kSmall);

// The key type passed has to fit the list: kTypeInt32 for the integer keys, kTypeString for the
// text keys. Each table line is followed by the map line on the same list.
BENCHMARK_CAPTURE(BM_AssocInsert, int_keys_1000, gSmallIntKeys, uint16_t(kTypeInt32));
BENCHMARK_CAPTURE(BM_StdInsert, int_keys_1000, gSmallIntKeys);
BENCHMARK_CAPTURE(BM_AssocLookup, int_keys_1000, gSmallIntKeys, uint16_t(kTypeInt32));
BENCHMARK_CAPTURE(BM_StdLookup, int_keys_1000, gSmallIntKeys);
BENCHMARK_CAPTURE(BM_AssocInsert, text_keys_1000, gSmallTextKeys, uint16_t(kTypeString));
BENCHMARK_CAPTURE(BM_StdInsert, text_keys_1000, gSmallTextKeys);
BENCHMARK_CAPTURE(BM_AssocLookup, text_keys_1000, gSmallTextKeys, uint16_t(kTypeString));
BENCHMARK_CAPTURE(BM_StdLookup, text_keys_1000, gSmallTextKeys);
BENCHMARK_CAPTURE(BM_AssocInsert, int_keys_10000, gIntKeys, uint16_t(kTypeInt32));
BENCHMARK_CAPTURE(BM_StdInsert, int_keys_10000, gIntKeys);
BENCHMARK_CAPTURE(BM_AssocLookup, int_keys_10000, gIntKeys, uint16_t(kTypeInt32));
BENCHMARK_CAPTURE(BM_StdLookup, int_keys_10000, gIntKeys);
BENCHMARK_CAPTURE(BM_AssocInsert, text_keys_10000, gTextKeys, uint16_t(kTypeString));
BENCHMARK_CAPTURE(BM_StdInsert, text_keys_10000, gTextKeys);
BENCHMARK_CAPTURE(BM_AssocLookup, text_keys_10000, gTextKeys, uint16_t(kTypeString));
BENCHMARK_CAPTURE(BM_StdLookup, text_keys_10000, gTextKeys);

}  // namespace
