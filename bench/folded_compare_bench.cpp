// Comparison of code page 1252 texts ignoring case and accents: the text
// service's tables against ICU's collator at primary strength.
#include <benchmark/benchmark.h>
#include <unicode/ucol.h>

#include <string>
#include <vector>

#include "common/text/CodePages.h"
#include "common/text/TextService.h"

namespace {

// Pairs of names that differ by case and accents, some only at the end.
std::vector<std::pair<std::string, std::string>> Pairs() {
  // The escapes are code page 1252 bytes, such as \xC9 for É. The literal "mus\xE9" "e" is split
  // because a hex escape would otherwise take the following e as another digit.
  const char* words[] = {"\xC9l\xE8ve", "eleve", "Ca\xEFn", "CAIN", "d\xE9j\xE0 vu", "DEJA VU",
                         "Fran\xE7ois Dupr\xE9", "francois dupre", "\xC5ngstr\xF6m", "angstrom",
                         "R\xE9sum\xE9 du mus\xE9" "e", "resume du musea", "na\xEFve", "NAIVE"};
  std::vector<std::pair<std::string, std::string>> pairs;
  // Neighbours form a pair, so the 14 words give 7 pairs; the i + 1 test keeps a last odd word
  // from reading past the end.
  for (size_t i = 0; i + 1 < std::size(words); i += 2) pairs.emplace_back(words[i], words[i + 1]);
  return pairs;
}

std::u16string Wide(const std::string& s) {
  // Code page 1252 has one byte per character, so the wide text has as many units as the source
  // has bytes.
  std::u16string w(s.size(), u'\0');
  nMultiByteToWide(kCodePage1252, s.data(), int32_t(s.size()), w.data(), int32_t(w.size()));
  return w;
}

void BM_TextServiceFoldedCompare(benchmark::State& state) {
  CTextService service;
  const auto pairs = Pairs();
  for (auto _ : state)
    for (const auto& [a, b] : pairs)
      benchmark::DoNotOptimize(service.nCompareAnsi(kTextLocaleUser, kTextUpperCase | kTextIgnoreAccents, a.data(),
                                                    int32_t(a.size()), b.data(), int32_t(b.size())));
  // Counts pairs, so the rate is comparisons per second and not passes over the list.
  state.SetItemsProcessed(state.iterations() * pairs.size());
}

void BM_IcuCollatorPrimary(benchmark::State& state) {
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open("fr", &status);
  // At primary strength ICU compares base letters and passes over case and accents, which matches
  // the two flags given to the text service.
  ucol_setStrength(collator, UCOL_PRIMARY);
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  // Widened before the timed loop, so ICU is not charged for the conversion.
  for (const auto& [a, b] : Pairs()) pairs.emplace_back(Wide(a), Wide(b));
  for (auto _ : state)
    for (const auto& [a, b] : pairs)
      benchmark::DoNotOptimize(ucol_strcoll(collator, reinterpret_cast<const UChar*>(a.data()), int32_t(a.size()),
                                            reinterpret_cast<const UChar*>(b.data()), int32_t(b.size())));
  state.SetItemsProcessed(state.iterations() * pairs.size());
  ucol_close(collator);
}

BENCHMARK(BM_TextServiceFoldedCompare);
BENCHMARK(BM_IcuCollatorPrimary);

}  // namespace
