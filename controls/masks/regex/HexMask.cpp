/*
 * Shows a stored decimal number as hexadecimal in the slot a mask text marks with "0x" and its
 * 'F's. The constructor takes the digit count from the mask, limits typing to that many hex digits
 * and keeps the text around the slot as prefix and suffix. Display puts the converted number
 * between the two, and HexToDecimalText leads back to decimal by the digit count.
 */
#include "controls/masks/regex/HexMask.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char16_t kAllDigits[] = u"0xFFFFFFFFFFFFFFFF";
constexpr size_t kLongestValue = 100;

std::u16string Widen(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

}  // namespace

// The 16-digit slot is looked for first, so the count stays within 16 even when more 'F's follow.
// "Code 0xFF" gives start 5, count 2 and end 9; without a slot, end is not written.
void FindHexDigits(const std::u16string& text, size_t* start, int32_t* count, size_t* end) {
  *count = 0;
  if ((*start = text.find(kAllDigits)) != std::u16string::npos) {
    *count = 16;
    *end = *start + 18;
    return;
  }
  if ((*start = text.find(u"0xF")) == std::u16string::npos) return;
  size_t i = *start + 2;
  while (i < text.size() && text[i] == u'F') ++i;
  *count = int32_t(i - *start - 2);
  *end = i;
}

std::u16string DecimalToHexText(const std::u16string& value) {
  if (value.empty()) return {};
  std::string narrow;
  for (size_t i = 0; i < value.size() && i < kLongestValue; ++i) narrow += value[i] < 0x80 ? char(value[i]) : '?';
  const int64_t number = std::strtoll(narrow.c_str(), nullptr, 10);
  // Zero, and text that starts with no number, comes back as it was given.
  if (number == 0) return value;
  char text[20];
  std::snprintf(text, sizeof text, "%" PRIX64, uint64_t(number));
  return Widen(text);
}

CHexMask::CHexMask(const std::u16string& mask, const std::u16string& second) noexcept {
  size_t start = 0, end = 0;
  FindHexDigits(mask, &start, &digits_, &end);
  if (digits_ == 0 || (start != 0 && !second.empty())) {
    digits_ = 0;
    nId = kId;
    return;
  }
  char expression[32];
  std::snprintf(expression, sizeof expression, "^[[:xdigit:]]{0,%d}", digits_);
  input_.RegexCompile(Widen(expression));
  nMaxLength = digits_;
  nId = kId;
  SplitMask(second.empty() ? mask : second);
}

// Sets digits_ anew: a second text's count rules display and conversion, while the typing limit
// stays that of the first mask.
void CHexMask::SplitMask(const std::u16string& text) {
  size_t start = 0, end = 0;
  FindHexDigits(text, &start, &digits_, &end);
  if (digits_ == 0) return;
  prefix_ = text.substr(0, start);
  suffix_ = text.substr(end);
}

void CHexMask::FormatForDisplay(const std::u16string& value, std::u16string* out) noexcept {
  const std::u16string hex = DecimalToHexText(value);
  // "-1" converts to 16 'F's, so a mask of 4 digits shows "++++" for it.
  if (int32_t(hex.size()) > digits_) {
    *out = std::u16string(size_t(digits_), u'+');
    return;
  }
  *out = prefix_ + hex + suffix_;
}

void CHexMask::FormatForEdit(const std::u16string& value, std::u16string* out) noexcept {
  *out = DecimalToHexText(value);
}

std::u16string CHexMask::HexToDecimalText(const std::u16string& text) const {
  uint64_t value = 0;
  for (char16_t c : text) {
    int32_t digit = -1;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    if (digit < 0) continue;
    value = value * 16 + uint64_t(digit);
  }
  char out[24];
  // The digit count picks the width: "FFFF" gives 65535 with 4 digits, while 16 'F's with 16
  // digits give -1.
  if (digits_ >= 1 && digits_ <= 2) std::snprintf(out, sizeof out, "%u", unsigned(uint8_t(value)));
  else if (digits_ <= 4 && digits_ > 0) std::snprintf(out, sizeof out, "%u", unsigned(uint16_t(value)));
  else if (digits_ <= 8 && digits_ > 0) std::snprintf(out, sizeof out, "%u", unsigned(uint32_t(value)));
  else if (digits_ <= 16 && digits_ > 0) std::snprintf(out, sizeof out, "%" PRId64, int64_t(value));
  else return u"ERROR";
  return Widen(out);
}
