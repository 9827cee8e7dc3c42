#pragma once
// The bits start to end of an integer variable, presented as a variable:
// reading extracts the bits from the parent's value, writing replaces them
// and writes the parent back.
#include <cstdint>

#include "vm/types/variablemodel/Variable.h"

constexpr int32_t kNodeKindBitRange = 21;

// The mask of bits start to end (0 when end < start); ranges reaching past
// bit 63 are cut there, so no shift ever reaches 64.
uint64_t nBitRangeMask(int64_t nStart, int64_t nEnd) noexcept;

// The bits of the mask of a value, shifted down by the start: a 32-bit
// integer (code 8) gives a 32-bit result shifted arithmetically (by 31 at
// most), any other value converted to 64 bits a 64-bit one. False with the
// error set when the value does not convert (pOut untouched).
bool bExtractBits(const CStackEntry& value, uint64_t nMask, int64_t nStart, CStackEntry* pOut, CExecContext* pContext,
                  CXError* pError) noexcept;

class CBitRangeNode final : public CVariable {
 public:
  // A new node (count 1) holding a reference on the parent; null when no
  // block can be had.
  static CBitRangeNode* pCreate(IVariable* pParent, int64_t nStart, int64_t nEnd) noexcept;

  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 8; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kNodeKindBitRange; }

  IVariable* pParentVariable() const noexcept { return m_pParentVariable; }
  uint64_t nMask() const noexcept { return m_nMask; }
  int64_t nStart() const noexcept { return m_nStart; }

 private:
  CBitRangeNode(IVariable* pParent, uint64_t nMask, int64_t nStart) noexcept;
  ~CBitRangeNode() override;

  IVariable* m_pParentVariable;
  uint64_t m_nMask;
  int64_t m_nStart;
};
