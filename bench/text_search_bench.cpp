// The text functions' walk over the parts of a text and their substring
// search beside std::u16string_view and ICU on the same 100 KB text: a
// walk visits every part as a string of its own (the machine's walk a
// reference-counted string, the peers a view, a std::u16string or a
// UnicodeString); a search finds every occurrence of a word.
#include <benchmark/benchmark.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <string>
#include <string_view>

#include "bench/HundredKilobytes.h"
#include "bench/RefStringOf.h"
#include "common/strings/CRefString.h"
#include "vm/builtins/library/VMLibraryObject.h"
#include "vm/builtins/text/TextDelimited.h"
#include "vm/builtins/text/TextSearch.h"
#include "vm/builtins/text/TextWalkStep.h"

namespace {

const std::u16string& Text() {
  static const std::u16string text = HundredKilobytes();
  return text;
}

// One string takes part after part, its block reused.
void BM_PartsWalk_Machine(benchmark::State& state) {
  const CRefString text = RefStringOf(Text()), separator = RefStringOf(u";");
  for (auto _ : state) {
    SIterationEntry entry{1, 0, 0};
    CRefString part;
    size_t units = 0;
    while (entry.position != -1) {
      ExtractStepNextWide(entry, text, separator, &part, nullptr);
      units += part.nWideLength();
    }
    benchmark::DoNotOptimize(units);
  }
}
BENCHMARK(BM_PartsWalk_Machine);

// The same steps as the text functions' walk takes them: a new string for
// every part, so each part takes a block of its own.
void BM_PartsWalk_MachineNewPart(benchmark::State& state) {
  const CRefString text = RefStringOf(Text()), separator = RefStringOf(u";");
  for (auto _ : state) {
    SIterationEntry entry{1, 0, 0};
    size_t units = 0;
    while (entry.position != -1) {
      CRefString part;
      ExtractStepNextWide(entry, text, separator, &part, nullptr);
      units += part.nWideLength();
    }
    benchmark::DoNotOptimize(units);
  }
}
BENCHMARK(BM_PartsWalk_MachineNewPart);

void BM_PartsWalk_StringView(benchmark::State& state) {
  const std::u16string_view text = Text();
  for (auto _ : state) {
    size_t units = 0;
    for (size_t p = 0;;) {
      const size_t q = text.find(u';', p);
      const std::u16string_view part =
          text.substr(p, q == std::u16string_view::npos ? std::u16string_view::npos : q - p);
      benchmark::DoNotOptimize(part.data());
      units += part.size();
      if (q == std::u16string_view::npos) break;
      p = q + 1;
    }
    benchmark::DoNotOptimize(units);
  }
}
BENCHMARK(BM_PartsWalk_StringView);

// The same walk giving every part as a string of its own, as the language
// does (the string's room is reused from part to part).
void BM_PartsWalk_OwnedString(benchmark::State& state) {
  const std::u16string_view text = Text();
  for (auto _ : state) {
    size_t units = 0;
    std::u16string part;
    for (size_t p = 0;;) {
      const size_t q = text.find(u';', p);
      part.assign(text.substr(p, q == std::u16string_view::npos ? std::u16string_view::npos : q - p));
      benchmark::DoNotOptimize(part.data());
      units += part.size();
      if (q == std::u16string_view::npos) break;
      p = q + 1;
    }
    benchmark::DoNotOptimize(units);
  }
}
BENCHMARK(BM_PartsWalk_OwnedString);

void BM_PartsWalk_Icu(benchmark::State& state) {
  const icu::UnicodeString text(false, Text().data(), int32_t(Text().size()));
  for (auto _ : state) {
    size_t units = 0;
    icu::UnicodeString part;
    for (int32_t p = 0;;) {
      const int32_t q = text.indexOf(char16_t(u';'), p);
      text.extract(p, (q < 0 ? text.length() : q) - p, part);
      units += size_t(part.length());
      if (q < 0) break;
      p = q + 1;
    }
    benchmark::DoNotOptimize(units);
  }
}
BENCHMARK(BM_PartsWalk_Icu);

// Every occurrence of a word that the text holds a few times.
const std::u16string& Word() {
  static const std::u16string word = Text().substr(Text().size() / 2, 8);
  return word;
}

void BM_Search_Machine(benchmark::State& state) {
  const CRefString text = RefStringOf(Text()), word = RefStringOf(Word());
  for (auto _ : state) {
    int32_t hits = 0;
    for (int32_t c = 1; (c = TextFindWide(text, word, c, 0)) != 0; ++c) ++hits;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_Search_Machine);

void BM_Search_StringView(benchmark::State& state) {
  const std::u16string_view text = Text(), word = Word();
  for (auto _ : state) {
    int32_t hits = 0;
    for (size_t c = 0; (c = text.find(word, c)) != std::u16string_view::npos; ++c) ++hits;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_Search_StringView);

void BM_Search_Icu(benchmark::State& state) {
  const icu::UnicodeString text(false, Text().data(), int32_t(Text().size()));
  const icu::UnicodeString word(false, Word().data(), int32_t(Word().size()));
  for (auto _ : state) {
    int32_t hits = 0;
    for (int32_t c = 0; (c = text.indexOf(word, c)) >= 0; ++c) ++hits;
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_Search_Icu);

}  // namespace
