// Date, time and duration texts come from stored values and user input: any
// text must read without reading past its end, and a duration written by
// the formatter must read back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/datetime/DateText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<char16_t> wide(size / 2 + 1, 0);
  std::memcpy(wide.data(), data, size / 2 * 2);
  std::vector<char> ansi(data, data + size);
  ansi.push_back(0);

  SDateTime value = {};
  TextToDateTime(&value, wide.data());
  TextToTime(&value, ansi.data());
  int32_t y = 0, m = 0, d = 0;
  bParseDateText(wide.data(), &y, &m, &d);
  int64_t nDuration = 0;
  ParseDurationByMask(&nDuration, wide.data());
  // The first half of the text as the pattern of the second.
  static constexpr char16_t kLetters[5] = {u'J', u'H', u'M', u'S', u'L'};
  std::vector<char16_t> pattern(wide.begin(), wide.begin() + wide.size() / 2);
  pattern.push_back(0);
  ParseDurationByPattern(&nDuration, wide.data() + wide.size() / 2, pattern.data(), kLetters);
  nCompareDateText(wide.data(), u"20240101");
  if (ParseDurationText(&nDuration, wide.data()) == 0) {
    char16_t text[kDurationTextSize];
    FormatDurationText(nDuration, text, kDurationFormMs, kDurationTextSize);
    int64_t nAgain = 0;
    if (ParseDurationText(&nAgain, text) != 0 || nAgain != nDuration) std::abort();
  }
  return 0;
}
