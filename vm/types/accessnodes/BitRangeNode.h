#pragma once
// The bits start to end of an integer variable, presented as a variable:
// reading extracts the bits from the parent's value, writing replaces them
// and writes the parent back.
#include <cstdint>

#include "vm/variables/model/Variable.h"

constexpr int32_t kNodeKindBitRange = 21;

// The mask of bits start to end (0 when end < start); ranges reaching past
// bit 63 are cut there, so no shift ever reaches 64.
uint64_t nBitRangeMask(int64_t nStart, int64_t nEnd) noexcept;

class CBitRangeNode final : public CVariable {
 public:
  // A new node (count 1) holding a reference on the parent; null when no
  // block can be had.
  static CBitRangeNode* pCreate(CVariable* pParent, int64_t nStart, int64_t nEnd) noexcept;

  uint16_t nGetTypeCode(CExecContext*) noexcept override { return 8; }
  bool bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                     uint32_t nOptions) noexcept override;
  bool bGetPropriete(CStackEntry* pOut, CExecContext* pContext, CXError* pError, uint32_t nOptions) noexcept override;
  CVariable* pClone() noexcept override;
  void DeleteThis(bool bFree) noexcept override;
  int32_t nKind() const noexcept override { return kNodeKindBitRange; }

  CVariable* pParentVariable() const noexcept { return m_pParentVariable; }
  uint64_t nMask() const noexcept { return m_nMask; }
  int64_t nStart() const noexcept { return m_nStart; }

 private:
  CBitRangeNode(CVariable* pParent, uint64_t nMask, int64_t nStart) noexcept;
  ~CBitRangeNode() override;

  CVariable* m_pParentVariable;
  uint64_t m_nMask;
  int64_t m_nStart;
};
