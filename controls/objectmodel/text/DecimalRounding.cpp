/*
 * Rounding adds half a unit of the last kept place to the magnitude, then formats the number as
 * text, cuts the surplus digits and parses it back. The half units come from a table of
 * hexadecimal texts indexed by the number of places.
 */
#include "controls/objectmodel/text/DecimalRounding.h"

#include <cstring>

namespace {

// Half a unit of the last kept place, in millionths, as hexadecimal text.
const char16_t* const kHalfUnits[] = {u"7A120", u"C350", u"1388", u"1F4", u"32", u"5"};
// Highest index of the table above. The scale itself has six places, so from there on nothing is
// left to round.
constexpr int32_t kMostPlaces = 5;
constexpr int32_t kHexDigits = 20;

int32_t HexValue(char16_t c) {
  if (c >= u'a' && c <= u'f') c = char16_t(c - 32);
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// The top bit of the highest word is the sign.
bool bNegative(const SDecimal& value) { return (value.w[kDecimalWords - 1] & 0x8000) != 0; }

}  // namespace

SDecimal* ParseHexDecimal(SDecimal* target, const char16_t* text) noexcept {
  std::memset(target, 0, sizeof *target);
  if (!text) return target;
  while (*text == u' ') ++text;
  int32_t count = 0;
  while (count < kHexDigits && HexValue(text[count]) >= 0) ++count;
  // The last digit read is the least significant one.
  for (int32_t i = 0; i < count; ++i) {
    int32_t position = count - 1 - i;
    // Digits are combined with OR, which relies on the cleared target. "1F4" puts 1, F and 4 at
    // positions 2, 1 and 0 of word 0, giving 500.
    target->w[position / 4] |= uint16_t(HexValue(text[i]) << (4 * (position % 4)));
  }
  return target;
}

SDecimal* RoundDecimal(SDecimal* value, int32_t places) noexcept {
  if (places < 0 || places > kMostPlaces) return value;
  SDecimal half;
  ParseHexDecimal(&half, kHalfUnits[places]);
  bool negative = bNegative(*value);
  // Adding half a unit must move away from zero, so a negative value is made positive first and
  // turned back after the addition. With 2 places, -2.345 becomes 2.345, then 2.350, then -2.350,
  // which is cut to -2.35.
  if (negative) NegateDecimal(value->w, kDecimalWords);
  if (!DecimalAdd(value, &half)) return nullptr;
  if (negative) NegateDecimal(value->w, kDecimalWords);
  char16_t text[kDecimalTextSize];
  FormatDecimalText(text, *value);
  char16_t* point = text;
  while (*point && *point != u'.') ++point;
  if (*point) {
    int32_t kept = 0;
    // With 0 places the point goes as well; otherwise the cut falls after it and the kept digits.
    char16_t* end = point + (places == 0 ? 0 : 1);
    while (places > 0 && kept < places && *end) ++end, ++kept;
    *end = 0;
  }
  return ParseDecimalText(value, text);
}
