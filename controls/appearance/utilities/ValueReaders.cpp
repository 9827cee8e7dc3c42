/*
 * Reads typed values as plain C++ types. A reader first takes the content directly where the type
 * allows it, and otherwise converts a copy, so the caller's value is not converted in place. The
 * integer and boolean readers without an ok flag rest on the checked ones.
 */
#include "controls/appearance/utilities/ValueReaders.h"

#include <cstring>

#include "common/values/TypeCodes.h"

namespace {

constexpr uint32_t kFormatWords = 8;
constexpr uint16_t kWideTexts[] = {kTypeString, 20, kTypeWideChar, kTypeOwnWideText};
constexpr uint16_t kAnsiTexts[] = {kTypeChar, kTypeOwnAnsiText, kTypeAnsiString, 21, 22, 23, 134};

template <size_t N>
bool bOneOf(uint8_t type, const uint16_t (&types)[N]) noexcept {
  for (uint16_t t : types)
    if (type == t) return true;
  return false;
}

// Takes the first four bytes as they are, so the caller must have checked that the type holds a
// 32-bit word.
int32_t nRawWord(const CTypedValue& value) noexcept {
  int32_t word;
  std::memcpy(&word, value.pData(), sizeof word);
  return word;
}

// A copy of the value converted to the type; false when that fails.
bool bConverted(const CTypedValue& value, uint16_t type, CTypedValue* copy) noexcept {
  *copy = value;
  copy->ClearMarkerBits();
  // A success code alone is not enough: the copy must also have ended up with the wanted type.
  return copy->nConvert(type, 0, nullptr) == 0 && copy->nLowType() == type;
}

}  // namespace

std::u16string pszGetValueString(const CTypedValue& value, int32_t format) noexcept {
  CTypedValue copy(value);
  copy.ClearMarkerBits();
  // The format goes into the first word and the other seven are 0; for -1 no options are passed at
  // all.
  uint32_t options[kFormatWords] = {uint32_t(format)};
  if (copy.nConvert(kTypeString, 0, format == -1 ? nullptr : options) != 0) return {};
  const char16_t* text = nullptr;
  if (copy.nGetTextW(&text) != 0 || !text) return {};
  // The string is built before the copy is destroyed, so the result does not depend on it.
  return text;
}

int32_t nGetValueInt32Checked(const CTypedValue& value, int32_t* ok) noexcept {
  int32_t result = 0;
  *ok = 1;
  if (value.nGetInt32(&result) == 0) return result;
  CTypedValue copy;
  if (bConverted(value, kTypeInt32, &copy) && copy.nGetInt32(&result) == 0) return result;
  *ok = 0;
  return 0;
}

int32_t nGetValueInt(const CTypedValue& value) noexcept {
  int32_t ok;
  // The flag is dropped, so a failed read looks the same as a real 0.
  return nGetValueInt32Checked(value, &ok);
}

int32_t nGetValueBoolChecked(const CTypedValue& value, int32_t* ok) noexcept {
  *ok = 1;
  const uint8_t type = value.nLowType();
  if (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) return nRawWord(value);
  CTypedValue copy;
  if (bConverted(value, kTypeBoolean, &copy)) return nRawWord(copy);
  *ok = 0;
  return 0;
}

int32_t bGetValueBool(const CTypedValue& value) noexcept {
  const uint8_t type = value.nLowType();
  int32_t ok;
  const int32_t word = nGetValueBoolChecked(value, &ok);
  // Raw words pass through unchanged, while the result of a conversion is brought to 1 or 0. The
  // test uses the type of the original value, not that of the converted copy.
  if (type == kTypeBoolean || type == kTypeUInt32 || type == kTypeInt32) return word;
  return word != 0 ? 1 : 0;
}

double dGetValueReal(const CTypedValue& value) noexcept {
  CTypedValue copy;
  // Points at the value itself when it is already a real, which spares the copy and the
  // conversion.
  const CTypedValue* real = &value;
  if (value.nLowType() != kTypeReal64) {
    if (!bConverted(value, kTypeReal64, &copy)) return 0.0;
    real = &copy;
  }
  double result;
  std::memcpy(&result, real->pData(), sizeof result);
  return result;
}

const char16_t* pszGetValueUnicode(CTypedValue& value, CTypedValue& work, int32_t* ok) noexcept {
  *ok = 1;
  const char16_t* text = nullptr;
  if (value.nGetTextW(&text) == 0 && text) return text;
  // The text returned here comes from `work`, so the caller must keep `work` alive and unchanged
  // while using it.
  if (bConverted(value, kTypeOwnWideText, &work) && work.nGetTextW(&text) == 0 && text) return text;
  *ok = 0;
  return kEmptyWide;
}

int32_t nGetValueStringTo(const CTypedValue& value, uint32_t formatOption, const uint32_t* format,
                          std::u16string* out) noexcept {
  CTypedValue copy(value);
  const char16_t* text = nullptr;
  // Strings and empty values are answered without a conversion and ignore the format; both return
  // 0.
  switch (copy.nLowType()) {
    case kTypeString:
      *out = copy.nGetTextW(&text) == 0 && text ? text : u"";
      return 0;
    case kTypeEmpty: out->clear(); return 0;
    default: break;
  }
  copy.ClearMarkerBits();
  const int32_t result = copy.nConvert(kTypeString, formatOption, format);
  // Unless the copy now holds a readable string, `out` keeps its earlier content, so callers
  // should look at the result first.
  if (copy.nLowType() == kTypeString && copy.nGetTextW(&text) == 0 && text) *out = text;
  return result;
}

bool bIsValueEmpty(const CTypedValue& value) noexcept {
  CTypedValue copy(value);
  const uint8_t type = copy.nLowType();
  if (bOneOf(type, kWideTexts)) {
    const char16_t* text = nullptr;
    // A text that cannot be read is not reported as empty, but a null text pointer is.
    return copy.nGetTextW(&text) == 0 && (!text || !*text);
  }
  if (bOneOf(type, kAnsiTexts)) {
    const char* text = nullptr;
    return copy.nGetTextA(&text) == 0 && (!text || !*text);
  }
  return false;
}

bool bIsValueZero(const CTypedValue& value) noexcept {
  const uint8_t type = value.nLowType();
  // Type codes outside 2 to 15 answer false without any attempt to convert them, whatever they
  // hold.
  if (type < 2 || type > 15) return false;
  CTypedValue copy;
  if (value.nLowType() == kTypeReal64) copy = value;
  else if (!bConverted(value, kTypeReal64, &copy)) return false;
  double result;
  std::memcpy(&result, copy.pData(), sizeof result);
  // Negative zero compares equal and counts as zero; NaN does not.
  return result == 0.0;
}
