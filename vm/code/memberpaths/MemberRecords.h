#pragma once
// Member records of the class member tables (a field record, kind tag 8, and
// a property record, kind tag 11), their usability test and destruction,
// and small text operations shared by the type system and the serialisers:
// the split of a type descriptor text, the choice of a language column and
// the cached UTF-8 form of a member name.
#include <cstdint>
#include <string>

#include "common/strings/CRefString.h"
#include "vm/types/valuetypes/ValueType.h"

class CKVUnknown;

// Bit of an access kind in a record: 1 -> 0x2, 2 -> 0x4, 254 -> 0 (never
// usable), any other -> 0x1.
uint32_t nAccessKindBit(uint32_t nAccessKind) noexcept;

enum : uint32_t { kMemberRecordField = 8, kMemberRecordProperty = 11 };

struct CMemberRecord {
  void* pOwner = nullptr;    // the member table that holds it
  uint32_t nKindTag = kMemberRecordField;
  uint8_t nAccess = 0;       // fields: lower of the two levels with bits 0xC0 kept; properties: the builder's byte
  CValueType type;           // one reference held
  uint8_t nReadLevel = 0, nWriteLevel = 0;
  uint32_t anValues[2] = {0, 0};
  uint32_t nFlags = 0;
  uint32_t nAccessBit = 0;
  uint32_t anBuilder[2] = {0, 0};  // bit 0 of the first: not usable
  CRefString utf8Name;       // cached UTF-8 name, 8-bit string
  CKVUnknown* pObject = nullptr;  // owned, released at destruction
  std::u16string texts[2];

  CMemberRecord() = default;
  CMemberRecord(const CMemberRecord&) = delete;
  CMemberRecord& operator=(const CMemberRecord&) = delete;
  ~CMemberRecord();
};

// A field record: levels 2 when the flag is set (read 0x2, write 0x1), else 8.
CMemberRecord* pNewFieldRecord(void* pOwner, const CValueType& type, uint32_t nFlags, uint32_t nAccessKind,
                               uint32_t nBuilder0, uint32_t nBuilder1) noexcept;
CMemberRecord* pNewPropertyRecord(void* pOwner, const CValueType& type, uint8_t nAccess, uint32_t nValue,
                                  uint32_t nAccessKind, uint32_t nBuilder0, uint32_t nBuilder1) noexcept;
void DestroyMemberRecord(CMemberRecord* pRecord) noexcept;

// True when the record has the bit of the access kind and bit 0 of its
// first builder value is clear.
bool bIsMemberUsable(const CMemberRecord& record, uint32_t nAccessKind) noexcept;

// The UTF-8 form of the folded name, computed once and cached in the record;
// an empty 8-bit text when it cannot be made.
const char* pszMemberNameUtf8(CMemberRecord& record, const char16_t* pszName) noexcept;

// "prefix:component:index:...:name": with at least three colons the head is
// the text before the last colon, the component is read between the first
// and second colons and the index between the second and third (at most 8
// characters each); otherwise the whole text is the head and the numbers
// are left as they were.
void SplitTypeDescriptor(const std::u16string& text, std::u16string* pHead, int32_t* pnComponent,
                         int32_t* pnIndex);
// The index of an 8-bit descriptor text in the code page; -1 with fewer than three colons.
int32_t nTypeIndexOf(const char* pszText, uint32_t nCodePage) noexcept;

// A name in three language columns; column -1 follows the machine's language
// (4 -> column 2, 9 -> 1, 12 -> 0, any other 1); columns above 2 give 0.
const char16_t* pszNameForLanguage(const std::u16string (&columns)[3], int32_t nColumn, int32_t nLanguage) noexcept;

// The comparison of the message table's binary search: the asked number
// minus the record's 16-bit number (little-endian at byte 2).
int32_t nCompareMessageNumber(uint16_t nNumber, const uint8_t* pRecord) noexcept;
