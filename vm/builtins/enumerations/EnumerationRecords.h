#pragma once
// The enumeration description of a code stream and its record writers.
//   header: sized block holding the description's 32-bit identity;
//   count:  32-bit number of records;
//   record: 32-bit kind, then for a member definition (1) a sized block
//           holding a sized block {name (UTF-8 when written), value A,
//           value B} and then {tagged associated value, base enumeration
//           index, base member index}; for a member reference (2) a sized
//           block holding its 32-bit value.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "vm/builtins/enumerations/EnumerationTypes.h"

class CBinaryStream;

enum : int32_t {
  kEnumRecordDefinition = 1,
  kEnumRecordReference = 2,
};

struct SEnumRecord {
  int32_t nKind = 0;
  std::unique_ptr<SEnumMemberDef> pDefinition;  // kind 1
  int32_t nReference = 0;                       // kind 2
};

struct SEnumDescription {
  int32_t nIdentity = 0;
  std::vector<SEnumRecord> records;
};

// Reads a description (texts in the code page given, 1252 for 0). False at a
// damaged block or at a record of another kind: the records read before it
// stay, the cursor is left after them.
bool bReadEnumDescription(SEnumDescription* pDescription, CBinaryStream& stream, uint32_t nCodePage) noexcept;

bool WriteEnumDescriptionHeader(CBinaryStream& stream, int32_t nIdentity, int32_t nCount) noexcept;
bool WriteEnumMemberDef(CBinaryStream& stream, const SEnumMemberDef& definition) noexcept;
bool WriteEnumMemberRef(CBinaryStream& stream, int32_t nValue) noexcept;
// One name of the member list of an imported enumeration (code page 1252,
// zero-terminated).
bool WriteEnumName(CBinaryStream& stream, std::u16string_view name) noexcept;
