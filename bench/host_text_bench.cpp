// UTF-16 to UTF-8 conversion of host names: ours against ICU's.
#include <benchmark/benchmark.h>
#include <unicode/ustring.h>

#include <string>

#include "platform/HostText.h"

namespace {

// Builds a path-like text repeated 64 times, mostly ASCII with three é in each repeat, so the
// converters meet both one-byte and two-byte output.
std::u16string SampleText() {
  std::u16string text;
  for (int i = 0; i < 64; ++i) text += u"\\Program Files\\Appli\\Données été ";
  return text;
}

void BM_ToHostText(benchmark::State& state) {
  const std::u16string text = SampleText();
  for (auto _ : state) benchmark::DoNotOptimize(platform::ToHostText(text));
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

void BM_IcuStrToUtf8(benchmark::State& state) {
  const std::u16string text = SampleText();
  for (auto _ : state) {
    // Three bytes per unit is the worst case: a surrogate pair needs four for its two units. The
    // resize below trims the rest.
    std::string out(text.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
    out.resize(length);
    benchmark::DoNotOptimize(out);
  }
  // Counts input bytes, two per UTF-16 unit.
  state.SetBytesProcessed(state.iterations() * text.size() * 2);
}

BENCHMARK(BM_ToHostText);
BENCHMARK(BM_IcuStrToUtf8);

}  // namespace
