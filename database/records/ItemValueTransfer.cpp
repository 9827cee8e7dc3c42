#include "database/records/ItemValueTransfer.h"

#include <algorithm>
#include <cstring>

#include "common/values/TypeCodes.h"
#include "database/descriptions/ItemTypes.h"

bool bIsContentType(uint32_t languageType) noexcept {
  switch (languageType) {
    case kTypeString: case kTypeOwnAnsiText: case kTypeAnsiString: case kTypeAnsiDateText:
    case kTypeAnsiTimeText: case kTypeOwnWideText: case kTypeBuffer: case kTypeMemoryRef:
      return true;
    case 23:  // the 8-bit texts of item types 10 and 23
      return true;
    default:
      return false;
  }
}

bool CLanguageValue::bTakeBytes(const uint8_t* bytes, uint32_t length, uint32_t languageType, uint32_t, uint32_t,
                                CXError*) {
  m_value.SetType(uint16_t(languageType));
  if (bIsContentType(languageType)) return !IsFailure(m_value.nSetContent(bytes, length));
  uint8_t raw[kTypedValueDataSize] = {};
  if (bytes) std::memcpy(raw, bytes, std::min<uint32_t>(length, sizeof raw));
  return !IsFailure(m_value.nSetRaw(raw));
}

bool CLanguageValue::bTakeValue(const CTypedValue& value, CXError*) {
  m_value = value;
  return true;
}
