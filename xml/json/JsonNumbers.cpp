#include "xml/json/JsonNumbers.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "common/decimal/Decimal.h"
#include "common/values/CTypedValue.h"

namespace {

// The value conversions take zero-terminated wide text.
std::u16string Widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

template <typename Number>
bool bParse(std::string_view text, Number* out) noexcept {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

// A text of a sign, at most 15 digits and a point as the nearest double:
// the digits are then an exact integer and a power of ten up to 10^22 is
// exact too, so one division, rounded once, gives what from_chars gives.
bool bParseShortDecimal(std::string_view text, double* out) noexcept {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
  uint64_t digits = 0;
  int nDigits = 0;
  int nDecimals = -1;  // none before the point
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && nDecimals < 0) {
      nDecimals = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++nDigits > 15) return false;
    digits = digits * 10 + uint64_t(c - '0');
    if (nDecimals >= 0) ++nDecimals;
  }
  if (nDigits == 0) return false;
  const double value = double(digits) / kPowers[nDecimals < 0 ? 0 : nDecimals];
  *out = text[0] == '-' ? -value : value;
  return true;
}

// A sign and one to nine digits: always within the 32-bit range.
bool bParseShortInteger(std::string_view text, int32_t* out) noexcept {
  const bool bNegative = !text.empty() && text[0] == '-';
  if (text.size() == size_t(bNegative) || text.size() > size_t(bNegative) + 9) return false;
  int32_t value = 0;
  for (size_t i = bNegative; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  *out = bNegative ? -value : value;
  return true;
}

}  // namespace

int nSetLongNumberText(CTypedValue* value, std::string_view text) noexcept {
  try {
    // The machine's numerics read the text through the value conversion.
    CTypedValue number;
    number.SetString(Widen(text).c_str());
    if (number.nConvert(kTypeNumeric, 0, nullptr) < kResultFirstFailure && number.nLowType() == kTypeNumeric) {
      number.ClearMarkerBits();
      *value = number;
      return kResultOk;
    }
  } catch (...) {
  }
  // Without the machine's numerics the nearest double keeps the value usable.
  return nSetDoubleText(value, text);
}

int nSetIntegerText(CTypedValue* value, std::string_view text) noexcept {
  if (text.size() < 10) {
    int32_t small = 0;
    if (bParseShortInteger(text, &small)) {
      value->SetInt32(small);
      return kResultOk;
    }
  } else if (text.size() <= 19) {
    int64_t large = 0;
    if (bParse(text, &large)) {
      value->SetInt64(large);
      return kResultOk;
    }
  }
  return nSetLongNumberText(value, text);
}

int nSetDecimalText(CTypedValue* value, std::string_view text) noexcept {
  try {
    const std::u16string zero = Widen(text);
    SDecimal decimal{};
    if (!ParseDecimalText(&decimal, zero.c_str())) return kResultFirstFailure;
    value->SetType(kTypeCurrency);
    value->nSetRaw(&decimal);
    value->ClearMarkerBits();
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}

int nSetDoubleText(CTypedValue* value, std::string_view text) noexcept {
  try {
    double real = 0;
    if (!bParseShortDecimal(text, &real)) {
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
      if (end != text.data() + text.size()) return kResultFirstFailure;
      // Beyond the double range: the infinity or zero that strtod gives.
      if (error == std::errc::result_out_of_range) real = std::strtod(std::string(text).c_str(), nullptr);
      else if (error != std::errc()) return kResultFirstFailure;
    }
    value->SetType(kTypeReal64);
    value->nSetRaw(&real);
    value->ClearMarkerBits();
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}

int nSetRealText(CTypedValue* value, std::string_view text) noexcept {
  const size_t point = text.find('.');
  const size_t decimals = point == std::string_view::npos ? 0 : text.size() - point - 1;
  if (text.size() > 10 && decimals <= 6 && nSetDecimalText(value, text) == kResultOk) return kResultOk;
  return nSetDoubleText(value, text);
}
