#include "database/localfile/KeyImages.h"

#include <algorithm>
#include <cstring>

#include "database/descriptions/ItemDescription.h"
#include "database/descriptions/ItemTypes.h"
#include "database/records/RecordBuffer.h"
#include "database/records/RecordMemo.h"

namespace {

bool bIsSigned(uint32_t kind) noexcept {
  return (kind >= kKindInt8 && kind <= kKindInt64) || kind == kKindCurrency || kind == kKindDuration;
}
bool bIsUnsigned(uint32_t kind) noexcept {
  return (kind >= kKindUInt8 && kind <= kKindUInt64) || kind == kKindBoolean || kind == kKindCharacter ||
         kind == kKindDateTime;
}
bool bIsReal(uint32_t kind) noexcept { return kind == kKindReal4 || kind == kKindReal8; }
bool bIsTextLike(uint32_t kind) noexcept {
  return kind == kKindText || kind == kKindBinaryMemo || kind == kKindObjectMemo || kind == kKindBinary ||
         kind == kKindUnicode || kind == kKindTextMemo;
}
uint32_t nTerminator(uint32_t kind) noexcept { return kind == kKindText ? 1 : kind == kKindUnicode ? 2 : 0; }

// The length of a value given without one.
uint32_t nValueLength(const CItemDescription& keyItem, const uint8_t* value) noexcept {
  const uint32_t n = keyItem.nGetKeySize();
  if (!keyItem.bIsComposite()) {
    uint32_t length = 0;
    if (keyItem.nKind() == kKindText) {
      while (length < n && value[length]) ++length;
      return length;
    }
    if (keyItem.nKind() == kKindUnicode) {
      while (length + 1 < n && (value[length] || value[length + 1])) length += 2;
      return length;
    }
    return n;
  }
  uint32_t length = n;
  for (const SKeyComponent& part : keyItem.Components()) {
    if (part.item) length -= std::min(length, nTerminator(part.item->nKind()));
  }
  return length;
}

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
                              ? keyItem.bHasKeyOrderFlag(-1) != ((flags & kKeyDescending) != 0)
                              : (flags & kKeyDescending) != 0;
  if (descending) {
    for (uint32_t i = 0; i < n; ++i) destination[i] = uint8_t(~destination[i]);
  }
  return n;
}

uint32_t nBuildKeyFromValue(const CItemDescription& keyItem, uint8_t* key, const uint8_t* value, int32_t valueLength,
                            uint32_t partFlags, uint32_t options) {
  const uint32_t n = keyItem.nGetKeySize();
  const uint32_t length = valueLength < 0 ? nValueLength(keyItem, value) : uint32_t(valueLength);
  std::memset(key, 0, n);
  uint32_t position = 0, written = 0;
  uint32_t lastKind = keyItem.nKind();
  uint32_t lastSpan = n;
  if (!keyItem.bIsComposite()) {
    written = nBuildKeyPart(keyItem, key, n, value, length, lastKind, partFlags);
    // A text that fills its value size, or an empty one, counts its
    // terminator.
    const uint32_t terminator = nTerminator(lastKind);
    if (terminator && (length == 0 || length >= n - std::min(n, terminator))) written = std::min(n, written + terminator);
  } else {
    uint32_t offset = 0;
    const auto& parts = keyItem.Components();
    for (size_t i = 0; i < parts.size(); ++i) {
      const SKeyComponent& part = parts[i];
      if (!part.item || position + part.length > n) break;
      const uint32_t kind = part.item->nKind();
      const bool last = i + 1 == parts.size();
      uint32_t size = part.item->nItemSize();
      if (kind == kKindText) size = size ? size - 1 : 0;
      if (kind == kKindBinary || kind == kKindUnicode) size = size >= 2 ? size - 2 : 0;
      const uint32_t remaining = length - std::min(length, offset);
      uint32_t take = std::min(size, remaining);
      uint32_t prefix = 0;
      if (kind == kKindBinary && remaining >= 2) {
        prefix = 2;
        take = std::min<uint32_t>({size, uint32_t(value[offset] | value[offset + 1] << 8), remaining - 2});
      }
      lastKind = kind;
      lastSpan = part.length;
      if (!bIsTextLike(kind) && remaining < size) {
        std::memcpy(key + position, value + offset, std::min(remaining, part.length));
        written = std::min(remaining, part.length);
        break;
      }
      const uint32_t flags = (part.item->nKeyWord() & (kKeyFastWideText | kKeyBinaryWideText)) | part.flags;
      // A wide text ending the key on half a code unit of 0 or 0xFF (a
      // bound's padding) ends on that whole code unit instead.
      const uint8_t* bytes = value + offset + prefix;
      const bool halfUnit = last && (kind == kKindUnicode || kind == kKindTextMemo) && take % 2 == 1 &&
                            (bytes[take - 1] == 0 || bytes[take - 1] == 0xFF);
      written = nBuildKeyPart(keyItem, key + position, part.length, bytes, halfUnit ? take - 1 : take, kind, flags);
      if (halfUnit && position + written + 2 <= n) {
        key[position + written] = key[position + written + 1] = bytes[take - 1];
        written += 2;
      }
      const uint32_t terminator = nTerminator(kind);
      if ((take == size && terminator) || (take == 0 && terminator)) written = std::min(part.length, written + terminator);
      offset += prefix + take;
      if (offset >= length || last) break;
      position += part.length;
    }
  }
  uint32_t significant = position + written;
  if ((options & kKeyPadLastPart) && bIsTextLike(lastKind)) {
    std::memset(key + significant, 0xFF, position + lastSpan - significant);
    significant = position + lastSpan;
  }
  if (options & kKeyPadRest) {
    const uint32_t from = (options & kKeyPadLastPart) ? significant : position + lastSpan;
    if (from < n) std::memset(key + from, 0xFF, n - from);
    significant = n;
  }
  return significant;
}

namespace {

// One item of the record into its place: a memo text through the memo
// reader (no memo: an empty text), anything else its record bytes.
void BuildPartFromRecord(const CItemDescription& keyItem, const CItemDescription& item, uint8_t* destination,
                         uint32_t length, uint32_t flags, const CRecordBuffer& record, const KeyMemoReader& memos) {
  const uint32_t kind = item.nKind();
  if (memos && bIsTextMemoKind(kind)) {
    uint32_t size = 0;
    const IRecordMemo* memo = memos(record, item);
    const uint8_t* bytes = memo ? memo->pGetData(&size) : nullptr;
    if (bytes) nBuildKeyPart(keyItem, destination, length, bytes, size, kind, flags);
    return;
  }
  nBuildKeyPart(keyItem, destination, length, record.pGetItemValue(item, 0), item.nItemSize(), kind, flags);
}

}  // namespace

void BuildCompositeKeyFromRecord(const CItemDescription& keyItem, uint8_t* key, const CRecordBuffer& record,
                                 const KeyMemoReader& memos) {
  const uint32_t keyLength = keyItem.nGetKeySize();
  std::memset(key, 0, keyLength);
  if (!keyItem.bIsComposite()) {
    BuildPartFromRecord(keyItem, keyItem, key, keyLength, keyItem.nKeyWord(), record, memos);
    return;
  }
  uint32_t at = 0;
  for (const SKeyComponent& part : keyItem.Components()) {
    if (!part.item || at + part.length > keyLength) continue;
    const uint32_t flags = (part.item->nKeyWord() & (kKeyFastWideText | kKeyBinaryWideText)) | part.flags;
    BuildPartFromRecord(keyItem, *part.item, key + at, part.length, flags, record, memos);
    at += part.length;
  }
}
