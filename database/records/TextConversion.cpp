/*
 * Converts a value with its own conversion and steps in only when that reports itself as not
 * supported, widening or narrowing between 8-bit and wide text by hand.
 */
#include "database/records/TextConversion.h"

#include <string>

#include "common/values/CTypedValue.h"
#include "common/values/TypeCodes.h"
#include "database/descriptions/ItemTypes.h"

namespace {

bool bIsWideText(uint32_t type) noexcept { return type == kTypeOwnWideText || type == kTypeString; }

int nWiden(CTypedValue& value, uint32_t target) noexcept {
  const char* characters = nullptr;
  if (int r = value.nGetTextA(&characters); IsFailure(r)) return r;
  std::u16string wide;
  // The cast to uint8_t prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9. A null
  // pointer gives an empty text.
  for (const char* at = characters; at && *at; ++at) wide.push_back(char16_t(uint8_t(*at)));
  // The characters are already copied, so changing the type cannot take them away.
  value.SetType(uint16_t(target));
  return value.nSetContent(wide.data(), uint32_t(wide.size() * sizeof(char16_t)));
}

int nNarrow(CTypedValue& value, uint32_t target) noexcept {
  const char16_t* characters = nullptr;
  if (int r = value.nGetTextW(&characters); IsFailure(r)) return r;
  std::string narrow;
  for (const char16_t* at = characters; at && *at; ++at) narrow.push_back(*at <= 0xFF ? char(*at) : '?');
  value.SetType(uint16_t(target));
  return value.nSetContent(narrow.data(), uint32_t(narrow.size()));
}

}  // namespace

int nConvertValue(CTypedValue& value, uint32_t target) noexcept {
  const int r = value.nConvert(uint16_t(target), 0, nullptr);
  // Success and real failures are returned as they are; only this one result leads to the
  // fallback.
  if (r != kResultNotSupported) return r;
  const uint32_t source = value.nLowType();
  if (bIsAnsiText(source) && bIsWideText(target)) return nWiden(value, target);
  if (bIsWideText(source) && bIsAnsiText(target)) return nNarrow(value, target);
  return r;
}
