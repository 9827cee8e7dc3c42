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
    if (bParse(text, &small)) {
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
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), real);
    if (end != text.data() + text.size()) return kResultFirstFailure;
    // Beyond the double range: the infinity or zero that strtod gives.
    if (error == std::errc::result_out_of_range) real = std::strtod(std::string(text).c_str(), nullptr);
    else if (error != std::errc()) return kResultFirstFailure;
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
