#include "database/localfile/KeyImages.h"

#include <algorithm>
#include <cstring>

#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/RecordBuffer.h"

namespace {

bool bIsSigned(uint32_t kind) noexcept {
  return (kind >= kKindInt8 && kind <= kKindInt64) || kind == kKindCurrency || kind == kKindDuration;
}
bool bIsUnsigned(uint32_t kind) noexcept {
  return (kind >= kKindUInt8 && kind <= kKindUInt64) || kind == kKindBoolean || kind == kKindCharacter ||
         kind == kKindDateTime;
}
bool bIsReal(uint32_t kind) noexcept { return kind == kKindReal4 || kind == kKindReal8; }

// A little-endian number most significant byte first; a signed one with
// its sign bit flipped, a real with every bit flipped when negative and
// the sign bit alone otherwise.
void ConvertNumber(uint8_t* out, const uint8_t* value, uint32_t n, uint32_t kind) noexcept {
  for (uint32_t i = 0; i < n; ++i) out[i] = value[n - 1 - i];
  if (n == 0) return;
  if (bIsReal(kind) && (out[0] & 0x80)) {
    for (uint32_t i = 0; i < n; ++i) out[i] = uint8_t(~out[i]);
  } else if (bIsReal(kind) || bIsSigned(kind)) {
    out[0] ^= 0x80;
  }
}

}  // namespace

uint32_t nBuildKeyPart(const CItemDescription& keyItem, uint8_t* destination, uint32_t destinationLength,
                       const uint8_t* value, uint32_t valueLength, uint32_t kind, uint32_t flags) {
  const uint32_t n = std::min(destinationLength, valueLength);
  const bool wide = kind == kKindUnicode || kind == kKindTextMemo;
  const bool collated = wide && !(flags & (kKeyFastWideText | kKeyBinaryWideText));
  if (bIsSigned(kind) || bIsUnsigned(kind) || bIsReal(kind)) {
    ConvertNumber(destination, value, n, kind);
  } else if (wide && !collated) {
    // Code units most significant byte first: their byte order is theirs.
    for (uint32_t i = 0; i + 1 < n; i += 2) {
      destination[i] = value[i + 1];
      destination[i + 1] = value[i];
    }
    if (n % 2) destination[n - 1] = value[n - 1];
  } else {
    std::memcpy(destination, value, n);
  }
  if (collated) return n;
  const bool descending = keyItem.bIsComposite()
                              ? ((keyItem.nKeyWord() & kKeyDescending) != 0) != ((flags & kKeyDescending) != 0)
                              : (flags & kKeyDescending) != 0;
  if (descending) {
    for (uint32_t i = 0; i < n; ++i) destination[i] = uint8_t(~destination[i]);
  }
  return n;
}

void BuildCompositeKeyFromRecord(const CItemDescription& keyItem, uint8_t* key, const CRecordBuffer& record) {
  const uint32_t keyLength = keyItem.nGetKeySize();
  std::memset(key, 0, keyLength);
  if (!keyItem.bIsComposite()) {
    nBuildKeyPart(keyItem, key, keyLength, record.pGetItemValue(keyItem, 0), keyItem.nItemSize(), keyItem.nKind(),
                  keyItem.nKeyWord());
    return;
  }
  uint32_t at = 0;
  for (const SKeyComponent& part : keyItem.Components()) {
    if (!part.item || at + part.length > keyLength) continue;
    const uint32_t flags = (part.item->nKeyWord() & (kKeyFastWideText | kKeyBinaryWideText)) | part.flags;
    nBuildKeyPart(keyItem, key + at, part.length, record.pGetItemValue(*part.item, 0), part.item->nItemSize(),
                  part.item->nKind(), flags);
    at += part.length;
  }
}
