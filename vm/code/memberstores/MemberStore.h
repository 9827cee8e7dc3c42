#pragma once
// Stores one typed value into memory laid out for the outside world: a
// member of a fixed size in a structure (a boolean byte, a number, a
// decimal of a declared precision, a character, a fixed 8-bit or UTF-16
// text, a counted buffer, a date or time stored as characters). The answer
// is one of the result codes of MemberTexts.h: below 100 a warning, from
// 100 an error.
#include <cstdint>

#include "vm/code/memberstores/MemberTexts.h"

// Flags of the destination member.
enum : uint32_t {
  kMemberHoldsDate = 0x100,
  kMemberHoldsTime = 0x200,
};

struct SMemberDestination {
  uint8_t* pBytes = nullptr;
  uint16_t nKind = 0;       // a type code
  uint32_t nFlags = 0;      // kMemberHoldsDate, kMemberHoldsTime
  uint32_t nSize = 0;       // bytes; for kind 13 precision in bits 8-15, scale in bits 0-7
  const uint32_t* pCodePage = nullptr;  // null: the text service's code page
  bool bCheck = false;      // the context's strict mode
};

// pSource points at the value's storage; nSourceType has the null mark
// already masked off.
int nStoreValueInMember(const void* pSource, uint16_t nSourceType, const SMemberDestination& destination) noexcept;
