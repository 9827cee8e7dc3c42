/*
 * Turns a typed value into a number or a text, and a number back into a text or a value. The
 * integer, real and boolean readers are thin layers over bNumberOf and fall back to 0 or false
 * where it finds no number. bNumberOf and TextOf call each other, the first for the text kinds and
 * the second for the rest; this ends because TextOf answers the text kinds before it reaches
 * bNumberOf. A comma counts as a decimal separator on reading, while writing gives a full stop.
 */
#include "reports/controls/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"

namespace reports {

namespace {

// T must be trivially copyable and match what the type code says is stored. Copying the bytes
// avoids a read through a pointer of the wrong type or alignment.
template <class T>
T Stored(const CTypedValue& value) {
  T t;
  std::memcpy(&t, value.pData(), sizeof t);
  return t;
}

bool bIsText(uint8_t type) {
  return type == kTypeString || type == kTypeAnsiString || type == kTypeOwnWideText || type == kTypeOwnAnsiText ||
         type == kTypeDateText || type == kTypeTimeText || type == kTypeWideChar || type == 20;
}

std::string Narrow(const std::u16string& text) {
  std::string narrow;
  // A character from 128 up becomes a question mark, which no number contains, so parsing stops
  // there.
  for (char16_t c : text) narrow.push_back(c < 128 ? char(c) : '?');
  return narrow;
}

// A text of the other kinds, through its own operations: wide when the
// kind gives it so, else its 8-bit text widened byte by byte.
std::u16string OtherText(const CTypedValue& value) {
  CTypedValue copy(value);
  const char16_t* wide = nullptr;
  if (!IsFailure(copy.nGetTextW(&wide)) && wide) return std::u16string(wide);
  const char* ansi = nullptr;
  std::u16string widened;
  if (!IsFailure(copy.nGetTextA(&ansi)))
    for (const char* p = ansi; p && *p; ++p) widened.push_back(char16_t(uint8_t(*p)));
  return widened;
}

}  // namespace

bool bIsNumeric(const CTypedValue& value) noexcept { return value.nLowType() >= 2 && value.nLowType() <= 15; }

bool bIsEmptyValue(const CTypedValue& value) noexcept {
  // The null bit is tested apart from the low type, so a value with a concrete type can still
  // count as empty.
  return value.nLowType() == kTypeEmpty || (value.nType() & kTypeNullBit) != 0;
}

bool bNumberOf(const CTypedValue& value, double* number) noexcept {
  switch (value.nLowType()) {
    case kTypeBoolean: *number = Stored<uint8_t>(value) ? 1 : 0; return true;
    case kTypeUInt8: *number = Stored<uint8_t>(value); return true;
    case kTypeUInt16: *number = Stored<uint16_t>(value); return true;
    case kTypeUInt32: *number = Stored<uint32_t>(value); return true;
    case kTypeUInt64: *number = double(Stored<uint64_t>(value)); return true;
    case kTypeInt8: *number = Stored<int8_t>(value); return true;
    case kTypeInt16: *number = Stored<int16_t>(value); return true;
    case kTypeInt32: case kTypeInt32Alias: *number = Stored<int32_t>(value); return true;
    case kTypeInt64: case kTypeInt32Wide: *number = double(Stored<int64_t>(value)); return true;
    case kTypeReal32: *number = Stored<float>(value); return true;
    case kTypeReal64: *number = Stored<double>(value); return true;
    default: break;
  }
  if (!bIsText(value.nLowType())) return false;
  std::string text = Narrow(TextOf(value));
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  text = text.substr(first);
  // "12,5 kg" becomes "12.5 kg" and reads as 12.5, because from_chars knows only the full stop and
  // ignores what follows the number.
  for (char& c : text)
    if (c == ',') c = '.';
  double parsed = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // On failure *number stays unwritten, also when the text is out of range for a double.
  if (error != std::errc() || end == text.data()) return false;
  *number = parsed;
  return true;
}

int32_t nIntegerOf(const CTypedValue& value) noexcept {
  double number = 0;
  if (!bNumberOf(value, &number) || !std::isfinite(number)) return 0;
  // The limits are tested before the cast because converting a double outside the int32_t range is
  // undefined. Inside it the fraction is cut toward zero: -3.7 gives -3.
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return int32_t(number);
}

double dRealOf(const CTypedValue& value) noexcept {
  double number = 0;
  return bNumberOf(value, &number) ? number : 0.0;
}

bool bBooleanOf(const CTypedValue& value) noexcept {
  double number = 0;
  return bNumberOf(value, &number) && number != 0;
}

std::u16string NumberText(double number) {
  if (!std::isfinite(number)) return u"";
  char buffer[64];
  std::to_chars_result result;
  // Whole numbers below 1e15 fit int64_t and are written as integers, so -0.0 gives 0 without a
  // sign. At 1e15 the general format with 15 digits switches to an exponent and gives 1e+15.
  if (number == std::trunc(number) && std::fabs(number) < 1e15)
    result = std::to_chars(buffer, buffer + sizeof buffer, int64_t(number));
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::general, 15);
  // to_chars writes no terminator, so result.ptr marks the end.
  return std::u16string(buffer, result.ptr);
}

void SetRealValue(CTypedValue* value, double number) noexcept {
  value->SetType(kTypeReal64);
  std::memcpy(value->pData(), &number, sizeof number);
}

std::u16string TextOf(const CTypedValue& value) {
  if (bIsEmptyValue(value)) return u"";
  const uint8_t type = value.nLowType();
  if (type == kTypeString || type == kTypeAnsiString || type == kTypeDateText || type == kTypeTimeText) {
    const CRefString& text = *reinterpret_cast<const CRefString*>(value.pData());
    if (type == kTypeAnsiString) {
      const char* ansi = text.pszGetA();
      std::u16string wide;
      // The cast through uint8_t keeps bytes from 128 up positive: 0xE9 becomes 0x00E9, not
      // 0xFFE9, even where char is signed.
      for (const char* p = ansi; p && *p; ++p) wide.push_back(char16_t(uint8_t(*p)));
      return wide;
    }
    return text.pszGet() ? std::u16string(text.pszGet()) : std::u16string();
  }
  if (type == kTypeOwnWideText) {
    const char16_t* text = Stored<const char16_t*>(value);
    return text ? std::u16string(text) : std::u16string();
  }
  if (type == kTypeWideChar) return std::u16string(1, Stored<char16_t>(value));
  if (bIsText(type)) return OtherText(value);
  double number = 0;
  if (bNumberOf(value, &number)) return NumberText(number);
  return u"";
}

}  // namespace reports
