// Number text of the library against std::to_chars and std::from_chars.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "common/numbertext/NumberConversion.h"

namespace {

// Times writing and reading 256 integers with the library's functions and with the standard ones.
// A xorshift generator with a fixed start supplies the same values on each call; only the pushed
// copy is shifted down, so the generator keeps its full state. The formatting pair uses the values
// directly, and the parsing pair uses texts that IntegerTexts makes from them before timing
// starts.
std::vector<uint64_t> Integers() {
  std::vector<uint64_t> values;
  uint64_t v = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 256; ++i) {
    v ^= v << 13, v ^= v >> 7, v ^= v << 17;
    values.push_back(v >> (i % 60));  // lengths from 1 to 20 digits
  }
  return values;
}

template <typename Char>
std::vector<std::basic_string<Char>> IntegerTexts() {
  std::vector<std::basic_string<Char>> texts;
  for (uint64_t v : Integers()) {
    char text[24];
    // The cast makes values with the top bit set negative; the longest text, that of the smallest
    // int64_t, has 20 characters and fits.
    auto end = std::to_chars(text, text + sizeof text, int64_t(v)).ptr;
    texts.emplace_back(text, end);
  }
  return texts;
}

void BM_FormatInt64(benchmark::State& state) {
  const std::vector<uint64_t> values = Integers();
  char16_t text[65];
  for (auto _ : state)
    for (uint64_t v : values) {
      FormatInt64(v, text, 10);
      benchmark::DoNotOptimize(text);
    }
  state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_ToChars(benchmark::State& state) {
  const std::vector<uint64_t> values = Integers();
  // The largest uint64_t has 20 digits, which leaves room for the zero written after them, since
  // std::to_chars does not terminate its text.
  char text[24];
  for (auto _ : state)
    for (uint64_t v : values) {
      *std::to_chars(text, text + sizeof text, v).ptr = 0;
      benchmark::DoNotOptimize(text);
    }
  state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_ParseInt64(benchmark::State& state) {
  const auto texts = IntegerTexts<char16_t>();
  for (auto _ : state)
    for (const auto& t : texts) benchmark::DoNotOptimize(nParseInt64(t.c_str()));
  state.SetItemsProcessed(state.iterations() * texts.size());
}

void BM_FromChars(benchmark::State& state) {
  const auto texts = IntegerTexts<char>();
  for (auto _ : state)
    for (const auto& t : texts) {
      // Reset for each text, because std::from_chars leaves the value untouched when it fails.
      int64_t v = 0;
      std::from_chars(t.data(), t.data() + t.size(), v);
      benchmark::DoNotOptimize(v);
    }
  state.SetItemsProcessed(state.iterations() * texts.size());
}

BENCHMARK(BM_FormatInt64);
BENCHMARK(BM_ToChars);
BENCHMARK(BM_ParseInt64);
BENCHMARK(BM_FromChars);

}  // namespace
