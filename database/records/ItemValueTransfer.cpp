#include "database/records/ItemValueTransfer.h"

#include <algorithm>
#include <cstring>
#include <string>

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

bool bHoldsKeyBytes(const CTypedValue& value) noexcept {
  const uint8_t type = value.nLowType();
  return type == kTypeBuffer || type == kTypeOwnAnsiText || type == kTypeAnsiString;
}

namespace {

// The text's bytes with the padding the flags ask for: trailing spaces
// removed, or spaces added up to the size code less the terminator.
std::string PaddedText(const uint8_t* bytes, uint32_t length, uint32_t flags, uint32_t sizeCode) {
  std::string text(reinterpret_cast<const char*>(bytes), bytes ? length : 0);
  if (flags & kTransferTrimText) {
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
  } else if (sizeCode > 0 && text.size() < sizeCode - 1) {
    text.append(sizeCode - 1 - text.size(), ' ');
  }
  return text;
}

}  // namespace

bool CLanguageValue::bTakeBytes(const uint8_t* bytes, uint32_t length, uint32_t languageType, uint32_t flags,
                                uint32_t sizeCode, CXError*) {
  m_value.SetType(uint16_t(languageType));
  if (flags & (kTransferPadText | kTransferTrimText)) {
    const std::string text = PaddedText(bytes, length, flags, sizeCode);
    return !IsFailure(m_value.nSetContent(text.data(), uint32_t(text.size())));
  }
  if (bIsContentType(languageType)) return !IsFailure(m_value.nSetContent(bytes, length));
  uint8_t raw[kTypedValueDataSize] = {};
  if (bytes) std::memcpy(raw, bytes, std::min<uint32_t>(length, sizeof raw));
  return !IsFailure(m_value.nSetRaw(raw));
}

bool CLanguageValue::bTakeValue(const CTypedValue& value, CXError*) {
  m_value = value;
  return true;
}
