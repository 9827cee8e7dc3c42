/*
 * Rounds and tidies a decimal number while it stays a text, so no digit is lost to binary
 * conversion. RoundDecimalText cuts and trims the input, takes the exponent off and applies it by
 * moving the point, then rounds and removes what carries no value. The order matters: rounding
 * must see the point in its final place, and a zero's sign can be judged only after rounding.
 */
#include "controls/masks/numbers/DecimalTextRounding.h"

#include <algorithm>

namespace {

bool bDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A point wins over a comma wherever they stand: in "1,234.5" the separator is the point.
size_t FirstSeparator(const std::u16string& text) {
  const size_t point = text.find(u'.');
  return point != std::u16string::npos ? point : text.find(u',');
}

void TrimSpaces(std::u16string& text) {
  if (!text.empty() && text.front() == u' ') text.erase(0, text.find_first_not_of(u' '));
  if (!text.empty() && text.back() == u' ') text.erase(text.find_last_not_of(u' ') + 1);
}

// A signed decimal integer read up to the first character that is not part
// of it; at most eight characters, so it fits.
int32_t ReadExponent(const std::u16string& text) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int32_t value = 0;
  for (; i < text.size() && i < 9 && bDigit(text[i]); ++i) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

// Takes the separator out, walks i to the last whole digit of the result, adding zeros where
// digits run out, and puts a point after it. "12.5" with 2 gives "1250", with -2 "0.125".
void ShiftPoint(std::u16string& text, int32_t exponent) {
  size_t separator = FirstSeparator(text);
  if (separator != std::u16string::npos) text.erase(separator, 1);
  // i: the position just before the point.
  size_t i = separator != std::u16string::npos ? (separator == 0 ? 0 : separator - 1)
                                               : (text.empty() ? 0 : text.size() - 1);
  while (exponent != 0 && text.size() < kExponentShiftMax) {
    if (exponent < 0) {
      // A sign stops the walk like the start of the text does, so the zero goes in behind it: "-5"
      // with -1 becomes "-0.5".
      if (i == 0 || !bDigit(text[i - 1])) text.insert(i, 1, u'0');
      else --i;
      ++exponent;
    } else {
      ++i;
      if (i >= text.size()) text += u'0';
      --exponent;
    }
  }
  if (i + 1 < text.size()) text.insert(i + 1, 1, u'.');
}

// A text without a separator gets no decimals. Half up applies to the digits without their sign:
// "-1.5" at 0 decimals gives "-2".
void RoundToDecimals(std::u16string& text, int32_t decimals) {
  const size_t separator = FirstSeparator(text);
  if (separator == std::u16string::npos) return;
  if (separator + 1 == text.size()) {
    text.erase(separator);
    return;
  }
  for (size_t i = separator + 1; i < text.size(); ++i) {
    if (!bDigit(text[i])) continue;
    if (decimals > 0) {
      --decimals;
      continue;
    }
    const bool up = text[i] >= u'5';
    text.erase(i);
    // The dropped digits are already gone, so the carry starts at the last one kept and may cross
    // the point: "9.96" at one decimal becomes "10.0".
    if (up) IncrementDigitText(text, i);
    if (!text.empty() && text.back() == u'.') text.pop_back();
    return;
  }
  // The zeros stop at the longest text, whatever the count asked.
  const size_t room = text.size() < kRoundTextMax ? kRoundTextMax - text.size() : 0;
  text.append(std::min(size_t(decimals), room), u'0');
}

// Callers must make sure that a separator is there, or "100" would shrink to "1".
void DropTrailingZeros(std::u16string& text, bool pointOnly) {
  while (!text.empty() && text.back() == u'0') text.pop_back();
  if (!text.empty() && (text.back() == u'.' || (!pointOnly && text.back() == u','))) text.pop_back();
}

}  // namespace

void IncrementDigitText(std::u16string& text, size_t end) {
  size_t first = std::u16string::npos;
  for (size_t i = end; i-- > 0;) {
    if (!bDigit(text[i])) continue;
    first = i;
    if (text[i] < u'9') {
      ++text[i];
      return;
    }
    text[i] = u'0';
  }
  // Without any digit the one goes after a sign, before the separator.
  const size_t signEnd = !text.empty() && (text[0] == u'-' || text[0] == u'+') ? 1 : 0;
  text.insert(first == std::u16string::npos ? signEnd : first, 1, u'1');
}

std::u16string RoundDecimalText(const std::u16string& input, int32_t decimals) {
  std::u16string text = input.substr(0, kRoundTextMax);
  TrimSpaces(text);
  const size_t e = text.find_first_of(u"Ee");
  std::u16string exponent;
  const bool hasExponent = e != std::u16string::npos;
  if (hasExponent) {
    exponent = text.substr(e + 1, 8);
    text.erase(e);
  }
  if (!text.empty() && text.front() == u'+') text.erase(0, 1);
  if (hasExponent) ShiftPoint(text, ReadExponent(exponent));
  if (decimals != -1) RoundToDecimals(text, decimals);
  if (decimals == -1 && FirstSeparator(text) != std::u16string::npos) DropTrailingZeros(text, false);
  // Rounding can leave nothing but zeros: "-0.004" at two decimals is "-0.00" here and ends as
  // "0".
  if (text.find_first_of(u"123456789") == std::u16string::npos && !text.empty() && text.front() == u'-')
    text.erase(0, 1);
  if (text.find(u'.') != std::u16string::npos) DropTrailingZeros(text, true);
  return text;
}
