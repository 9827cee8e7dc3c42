// Feeds arbitrary bytes to the masks' readers of outside text: a custom
// expression and the texts it checks, a date mask with a value to format,
// parse and type into, a predefined mask's typing, and the decimal
// rounding. The first byte picks the reader; a zero byte separates the
// mask from the text; any mask text also goes through the factory.
// Nothing may crash, hang or leak.
#include <cstdint>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/masks/dates/DateMask.h"
#include "controls/masks/durations/DurationMask.h"
#include "controls/masks/factory/MaskFactory.h"
#include "controls/masks/numbers/DecimalTextRounding.h"
#include "controls/masks/regex/RegexMask.h"

namespace {

// Bytes read as code page 1252 characters, up to a zero byte.
std::u16string Text(const uint8_t*& data, const uint8_t* end) {
  std::u16string text;
  while (data < end && *data) text += char16_t(*data++);
  if (data < end) ++data;
  return text;
}

void TypeEach(CInputMask& mask, const std::u16string& keys, std::u16string text) {
  int32_t start = 0, end = 0;
  for (char16_t key : keys) {
    bool changed = false;
    const int32_t length = int32_t(text.size());
    start = key % (length + 1), end = std::min(length, start + key % 3);
    char16_t typed = key;
    if (key == u'\b' || key == 0x7F) {
      if (mask.WantsDeleteKeys()) mask.OnDelete(key == u'\b', &start, &end, &text);
      continue;
    }
    if (mask.OnChar(&typed, &start, &end, &text, &changed) && !changed) text.insert(size_t(start), 1, typed);
    std::u16string out;
    mask.IsValidText(text);
    mask.Normalize(text, &out);
  }
}

void Expression(const std::u16string& expression, const std::u16string& text) {
  uint32_t error = 0;
  auto mask = CRegexMask::CreateCustomRegexMask(expression, &error);
  if (!mask) return;
  mask->IsValidText(text);
  CRegex replacing;
  if (replacing.RegexCompile(expression)) replacing.RegexReplaceAll(text, u"%1%A2%a3%%");
}

void Dates(const std::u16string& mask, const std::u16string& value, int32_t mode) {
  CDateMask dates(mask, mode, mode == 2 ? u"AAAAMMJJHHmmSS" : u"");
  std::u16string shown, edited;
  dates.FormatForDisplay(value, &shown);
  dates.FormatForEdit(value, &edited);
  dates.ValueFromEditText(value, kParseForEdit | kParseStrictEnd | kParseLiteralsMatch);
  dates.ValueFromEditText(edited, kParseForEdit);
  TypeEach(dates, value, edited);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t* end = data + size;
  const uint8_t pick = *data++;
  const std::u16string first = Text(data, end), second = Text(data, end);
  switch (pick % 6) {
    case 0: Expression(first, second); break;
    case 1: Dates(first, second, pick & 0x10 ? 1 : 0); break;
    case 2: Dates(first, second, 2); break;
    case 3: {
      auto mask = CRegexMask::CreatePredefinedMask(pick / 6 % 80);
      std::u16string out;
      mask->FormatForDisplay(first, &out);
      mask->IsAcceptable(first);
      TypeEach(*mask, second, first);
      break;
    }
    case 4: RoundDecimalText(first, int32_t(pick / 6) - 1); break;
    default: {
      // A mask text of any kind through the factory: pictures, hexadecimal.
      constexpr int32_t kCategories[] = {kCategoryText, kCategoryNumber, kCategoryDate, kCategoryTime, kCategoryDuration};
      CTypedValue text;
      text.SetString(first.c_str());
      uint32_t error = 0;
      auto mask = CreateMask(kCategories[pick / 6 % 5], text, u"", &error);
      if (!mask) break;
      std::u16string out;
      mask->FormatForDisplay(second, &out);
      mask->FormatForEdit(second, &out);
      TypeEach(*mask, second, out);
      std::u16string stored;
      CDurationMask::ParseDuration(second, &stored);
      break;
    }
  }
  return 0;
}
