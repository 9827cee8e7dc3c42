#pragma once
// CStructureDescription: a structure (codes 36 and 4132) that describes
// itself in the stream: its name, the number of its members and, for each,
// its name and value type. The members are laid out one after the other,
// each at a multiple of 4 bytes.
#include <cstdint>

#include "vm/types/classes/MemberScope.h"

class CStructureDescription final : public CMemberScope {
 public:
  CStructureDescription() noexcept = default;

  // The name, the members and the instance size, written and read back.
  bool Write(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  // Replaces the members; false (the structure left empty) when the stream
  // ends early or a member's value type cannot be read.
  bool bRead(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext) noexcept override;
  // The sized form holds the same body.
  bool bReadSized(uint16_t, CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext,
                  uint32_t) noexcept override {
    return bRead(stream, nOptions, pContext);
  }

  // Adds a public member of that type (one reference taken) after the
  // present ones.
  bool bAddMember(std::u16string name, const CValueType& type) noexcept;

 private:
  bool bReadMembers(CBinaryStream& stream, uint32_t nOptions, IValueTypeContext* pContext);
};
