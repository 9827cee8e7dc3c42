// Name lookup in a language dictionary of 10,000 elements, beside an
// std::unordered_map keyed by the same folded names. Both fold the sought
// name first, as a lookup by a name written in the source must.
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/dictionary/LanguageDictionary.h"
#include "vm/types/dictionary/NamesBlock.h"

namespace {

// Element numbers are packed into the low 16 bits of a record's word further down, so this count
// cannot pass 65,536 without running into the bits above.
constexpr int kElements = 10000;

// Info is a plain function without a context argument, so what it answers has to sit in globals.
// Dictionary() fills them before it registers the component.
uintptr_t gNamesBlock;
uint32_t gNamesBlockSize;
std::vector<SElementRecord> gFunctions;

uintptr_t Info(uint32_t query, uint32_t) noexcept {
  switch (query) {
    case kInfoProtocol: return 13;
    case kInfoFunctions: return reinterpret_cast<uintptr_t>(gFunctions.data());
    case kInfoFunctionCount: return gFunctions.size();
    case kInfoNamesBlock: return gNamesBlock;
    case kInfoNamesBlockSize: return gNamesBlockSize;
    default: return 0;
  }
}

struct Component : IComponentRecord {
  int32_t nComponentNumber() noexcept override { return 2; }
  InfoComposanteFn pInfoComposante() noexcept override { return Info; }
  // No handler is needed, since the benchmarks look names up and call nothing.
  ExecutionFn pExecution() noexcept override { return nullptr; }
};

struct Loader : IComponentLoader {
  Component component;
  int32_t nSlotCount() noexcept override { return 256; }
  // Of the 256 slots just number 2 holds a component; the other numbers answer null.
  IComponentRecord* pLoadComponent(int32_t number) noexcept override { return number == 2 ? &component : nullptr; }
};

std::u16string Name(int i) { return u"Élément" + std::u16string(1, char16_t(u'A' + i % 26)) + u"_" + std::u16string(std::to_string(i).begin(), std::to_string(i).end()); }

// Names written as a program would, in another case than registered.
std::vector<std::u16string> Queries() {
  std::vector<std::u16string> queries;
  // Every seventh element is sought: 0, 7, 14 up to 9,996, which makes 1,429 queries spread over
  // the whole dictionary.
  for (int i = 0; i < kElements; i += 7) {
    std::u16string name = Name(i);
    // Lowers A to Z alone, by adding 32, so 'H' becomes 'h'; the É at the front lies outside the
    // range and stays as registered.
    for (char16_t& unit : name) unit = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    queries.push_back(name);
  }
  return queries;
}

CLanguageDictionary& Dictionary() {
  static CLanguageDictionary* dictionary = [] {
    // Static because gNamesBlock keeps pointing into these bytes after the lambda has returned.
    static std::vector<uint8_t> sealed;
    // The block starts with a 4-byte count and one 4-byte offset per element, 40,004 bytes in all;
    // the entries gather in data and are appended once the offsets are known.
    std::vector<uint8_t> block(4 + 4 * kElements), data;
    auto put32 = [&](size_t at, uint32_t value) {
      // Writes the value low byte first, whatever the byte order of the host.
      for (int b = 0; b < 4; ++b) block[at + size_t(b)] = uint8_t(value >> (8 * b));
    };
    put32(0, kElements);
    for (int i = 0; i < kElements; ++i) {
      // The offset counts from the start of the entries, not of the block, so element 0 has offset
      // 0.
      put32(4 + 4 * size_t(i), uint32_t(data.size()));
      data.insert(data.end(), {1, 1, 1, 0});
      for (char16_t unit : Name(i)) data.insert(data.end(), {uint8_t(unit), uint8_t(unit >> 8)});
      data.insert(data.end(), {0, 0, 0});
      // The last packed word holds 1 in the top byte, 2 in the next and the index below: element 5
      // gives 0x01020005.
      gFunctions.push_back(SElementRecord{uint32_t(i + 1), 0, 0, 0, 0, 0, 1u << 24 | 2u << 16 | uint32_t(i), 0});
    }
    block.insert(block.end(), data.begin(), data.end());
    bSealNamesBlock(block.data(), uint32_t(block.size()), sealed);
    gNamesBlock = reinterpret_cast<uintptr_t>(sealed.data());
    gNamesBlockSize = uint32_t(sealed.size());
    auto* made = new CLanguageDictionary;
    Loader loader;
    made->bRegisterComponent(loader.component, true, nullptr);
    made->bRegisterAllComponents(loader);
    return made;
  }();
  return *dictionary;
}

void BM_DictionaryNameRecord(benchmark::State& state) {
  CLanguageDictionary& dictionary = Dictionary();
  std::vector<std::u16string> queries = Queries();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(dictionary.pFindNameRecord(queries[i].c_str()));
    if (++i == queries.size()) i = 0;
  }
}
BENCHMARK(BM_DictionaryNameRecord);

void BM_UnorderedMapFoldedKeys(benchmark::State& state) {
  std::unordered_map<std::u16string, int> map;
  for (int i = 0; i < kElements; ++i) {
    // The keys are folded with the same class as the sought names, otherwise the lowered queries
    // would not match.
    CFoldedName folded(Name(i).c_str());
    map.emplace(std::u16string(folded.psz(), size_t(folded.nLength())), i);
  }
  std::vector<std::u16string> queries = Queries();
  size_t i = 0;
  for (auto _ : state) {
    // Folding and building the key string stay inside the loop, so their cost is part of the
    // lookup measured.
    CFoldedName folded(queries[i].c_str());
    benchmark::DoNotOptimize(map.find(std::u16string(folded.psz(), size_t(folded.nLength()))));
    if (++i == queries.size()) i = 0;
  }
}
BENCHMARK(BM_UnorderedMapFoldedKeys);

}  // namespace
