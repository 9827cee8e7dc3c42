#include "xml/json/JsonNumbers.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "common/decimal/Decimal.h"
#include "common/values/CTypedValue.h"

namespace {

// Number texts hold ASCII only; the narrow copy feeds from_chars.
std::string Narrow(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (char16_t unit : text) narrow.push_back(unit < 128 ? static_cast<char>(unit) : '?');
  return narrow;
}

template <typename Number>
bool bParse(const std::string& text, Number* out) noexcept {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int nSetLongNumberText(CTypedValue* value, std::u16string_view text) noexcept {
  try {
    // The machine's numerics read the text through the value conversion.
    CTypedValue number;
    number.SetString(std::u16string(text).c_str());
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

int nSetIntegerText(CTypedValue* value, std::u16string_view text) noexcept {
  try {
    const std::string narrow = Narrow(text);
    if (text.size() < 10) {
      int32_t small = 0;
      if (bParse(narrow, &small)) {
        value->SetInt32(small);
        return kResultOk;
      }
    } else if (text.size() <= 19) {
      int64_t large = 0;
      if (bParse(narrow, &large)) {
        value->SetInt64(large);
        return kResultOk;
      }
    }
  } catch (...) {
    return kResultNoMemory;
  }
  return nSetLongNumberText(value, text);
}

int nSetDecimalText(CTypedValue* value, std::u16string_view text) noexcept {
  try {
    const std::u16string zero(text);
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

int nSetDoubleText(CTypedValue* value, std::u16string_view text) noexcept {
  try {
    const std::string narrow = Narrow(text);
    double real = 0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), real);
    if (end != narrow.data() + narrow.size()) return kResultFirstFailure;
    // Beyond the double range: the infinity or zero that strtod gives.
    if (error == std::errc::result_out_of_range) real = std::strtod(narrow.c_str(), nullptr);
    else if (error != std::errc()) return kResultFirstFailure;
    value->SetType(kTypeReal64);
    value->nSetRaw(&real);
    value->ClearMarkerBits();
    return kResultOk;
  } catch (...) {
    return kResultNoMemory;
  }
}

int nSetRealText(CTypedValue* value, std::u16string_view text) noexcept {
  const size_t point = text.find(u'.');
  const size_t decimals = point == std::u16string_view::npos ? 0 : text.size() - point - 1;
  if (text.size() > 10 && decimals <= 6 && nSetDecimalText(value, text) == kResultOk) return kResultOk;
  return nSetDoubleText(value, text);
}
