// Replacing every occurrence and case mapping on a 100 KB text: the text
// functions against std::u16string_view and ICU.
#include <benchmark/benchmark.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <string>
#include <string_view>

#include "bench/RefStringOf.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/text/TextCharacters.h"
#include "vm/builtins/text/TextEdit.h"

namespace {

// Times replacement, upper-casing and case folding on one generated French text, pairing a text
// function with a peer for each job. SampleText gives both sides of a pair the same input, built
// before the timed loop. Results go into a string made anew in the loop, so allocating the output
// is part of the time.
constexpr size_t kTextUnits = 50 * 1024;  // 100 KB of 16-bit text

std::u16string SampleText() {
  std::u16string text;
  while (text.size() < kTextUnits) text += u"Les donn\u00E9es de l'\u00E9t\u00E9 sont rang\u00E9es ici. ";
  // Whole sentences overshoot the target: 1,313 copies of 39 units make 51,207, and this cuts the
  // last 7 so that the byte counts below are exact.
  text.resize(kTextUnits);
  return text;
}

void BM_TextReplace(benchmark::State& state) {
  const CRefString text = RefStringOf(SampleText()), pattern = RefStringOf(u"\u00E9t\u00E9"), replacement = RefStringOf(u"hiver");
  for (auto _ : state) {
    CRefString out;
    TextReplace(&out, text, pattern, replacement, 0, true);
    benchmark::DoNotOptimize(out.pText());
  }
  // Throughput counts the source text, two bytes per unit, not the longer result: a hit turns 3
  // units into 5.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextUnits * 2));
}

void BM_StringViewReplace(benchmark::State& state) {
  const std::u16string text = SampleText();
  const std::u16string_view pattern = u"\u00E9t\u00E9", replacement = u"hiver";
  for (auto _ : state) {
    const std::u16string_view view(text);
    std::u16string out;
    size_t from = 0;
    // The search resumes just past the match, so matches never overlap and inserted text is not
    // searched again.
    for (size_t hit; (hit = view.find(pattern, from)) != view.npos; from = hit + pattern.size()) {
      out.append(view.substr(from, hit - from));
      out.append(replacement);
    }
    // Adds what follows the last match; with no match, from is still 0 and this copies the whole
    // text.
    out.append(view.substr(from));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextUnits * 2));
}

void BM_TextUpperCase(benchmark::State& state) {
  const CRefString text = RefStringOf(SampleText());
  for (auto _ : state) {
    CRefString out;
    TextMapWide(text, 1, &out);
    benchmark::DoNotOptimize(out.pText());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextUnits * 2));
}

void BM_IcuStrToUpper(benchmark::State& state) {
  const std::u16string text = SampleText();
  for (auto _ : state) {
    std::u16string out(text.size(), u'\0');
    // ICU functions return at once when the status passed in already holds a failure, so it starts
    // at zero in every iteration.
    UErrorCode status = U_ZERO_ERROR;
    // The return value is the full length needed, even when it exceeds the capacity. Upper-casing
    // keeps this text's length, so the buffer sized from the source is enough; a text with a sharp
    // s would need more.
    const int32_t length = u_strToUpper(out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), "fr", &status);
    out.resize(size_t(length));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextUnits * 2));
}

void BM_TextFoldCaseByTable(benchmark::State& state) {
  const CRefString text = RefStringOf(SampleText());
  for (auto _ : state) {
    CRefString out;
    // LowerCaseTable() is called in the timed loop, so its cost counts too.
    TextMapWideByTable(text, LowerCaseTable(), &out);
    benchmark::DoNotOptimize(out.pText());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextUnits * 2));
}

void BM_IcuStrFoldCase(benchmark::State& state) {
  const std::u16string text = SampleText();
  for (auto _ : state) {
    std::u16string out(text.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        u_strFoldCase(out.data(), int32_t(out.size()), text.data(), int32_t(text.size()), U_FOLD_CASE_DEFAULT, &status);
    out.resize(size_t(length));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTextUnits * 2));
}

BENCHMARK(BM_TextReplace);
BENCHMARK(BM_StringViewReplace);
BENCHMARK(BM_TextUpperCase);
BENCHMARK(BM_IcuStrToUpper);
BENCHMARK(BM_TextFoldCaseByTable);
BENCHMARK(BM_IcuStrFoldCase);

}  // namespace
