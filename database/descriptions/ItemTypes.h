#pragma once
// The item types of the dictionary: the catalogue of item type codes with
// their default size, digits, decimals, flags, name message and value type;
// the record kind of a stored type code (which the record objects branch
// on); and the size rules of stored items and key parts.
#include <cstdint>

#include "common/values/TypeCodes.h"

struct SItemTypeRow {
  uint16_t size;
  uint8_t digits;
  uint8_t decimals;
  uint32_t nameMessage;
  uint32_t flags;
  uint32_t valueType;
  uint32_t itemType;
};
static_assert(sizeof(SItemTypeRow) == 20);

class CItemTypeCatalogue {
 public:
  // The row of an item type code, or null.
  static const SItemTypeRow* pFind(uint32_t itemType) noexcept;
  // The fixed storage size of an item type (0 when unknown).
  static uint32_t nFixedSize(uint32_t itemType, uint32_t) noexcept;
  static uint32_t nRowCount() noexcept;
};

// The stored types of the 8-bit texts the value transfers mark: type 11
// (4 bytes) and the date text, type 14 (8 bytes, YYYYMMDD).
inline constexpr uint32_t kItemTypeText11 = 11, kItemTypeDate = 14;

// Record kinds of stored type codes.
enum ItemKind : uint32_t {
  kKindNone = 0,
  kKindText = 1,          // 8-bit text of fixed size, zero-terminated
  kKindInt8 = 2,
  kKindInt16 = 3,
  kKindInt32 = 4,
  kKindInt64 = 5,
  kKindReal4 = 6,
  kKindReal8 = 7,
  kKindUInt8 = 8,
  kKindUInt16 = 9,
  kKindUInt32 = 10,
  kKindUInt64 = 11,
  kKindBinaryMemo = 12,
  kKindObjectMemo = 13,
  kKindCurrency = 14,
  kKindDateTime = 15,
  kKindDuration = 16,
  kKindBinary = 17,       // 2-byte length, then the bytes
  kKindCharacter = 18,
  kKindBoolean = 19,
  kKindUnicode = 20,      // UTF-16 text of fixed size, zero-terminated
  kKindTextMemo = 21,
  kKindNumeric = 22,
  kKindConverted23 = 23,
  kKindConverted24 = 24,
};

// The kind of a stored type code (kKindNone for an unknown code).
uint32_t nItemKindOfStoredType(uint32_t storedType) noexcept;
// The typed-value type code that holds values of an item type (0 unknown).
uint32_t nItemTypeToValueType(uint32_t itemType) noexcept;
inline uint32_t nGetItemValueType(uint32_t itemType) noexcept { return nItemTypeToValueType(itemType); }
// The first item type whose values have that value type (0 unknown).
uint32_t nItemTypeCode(uint32_t valueType) noexcept;
bool bIsMemoKind(uint32_t kind) noexcept;
// The memo kinds whose key parts take the memo's text (12 and 21).
inline bool bIsTextMemoKind(uint32_t kind) noexcept { return kind == kKindBinaryMemo || kind == kKindTextMemo; }
// An 8-bit text value type: the owned or the language's.
inline bool bIsAnsiText(uint32_t valueType) noexcept {
  return valueType == kTypeOwnAnsiText || valueType == kTypeAnsiString;
}

// Whether the 8-bit texts of the item type keep a terminator after their
// declared length (types 2, 11 and 23); the others fill their storage.
bool bStoresTerminator(uint32_t itemType) noexcept;
// Bytes an item type occupies in a record: 0 for types 0, 1, 19-22, 31, 32;
// the declared length + 1 for 2, 11 and 23; the catalogue's fixed size for
// the other known types; else the declared length.
uint32_t nGetItemStorageSize(uint32_t declaredLength, uint32_t digits, uint32_t itemType) noexcept;
// The size of a key part of that item type (the same rule).
uint32_t nKeyPartSize(uint32_t declaredSize, uint32_t itemType) noexcept;
