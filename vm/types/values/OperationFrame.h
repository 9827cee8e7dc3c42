#pragma once
// The common frame of the value operations: each operand that does not
// already have the rule's type is converted into a temporary, released when
// the operand goes out of scope (on every path).
#include <cstdint>

#include "vm/types/values/OperationRules.h"

// Report word bits.
constexpr uint32_t kReportLeftConverted = 1;
constexpr uint32_t kReportRightConverted = 2;
constexpr uint32_t kReportDecimalOverflow = 0x100;

// Type codes are 16-bit; the upper half of the 32-bit argument is ignored.
constexpr uint32_t WholeType(uint32_t nType) { return nType & 0xffff; }

class COperand {
 public:
  COperand() = default;
  COperand(const COperand&) = delete;
  COperand& operator=(const COperand&) = delete;
  ~COperand();

  // Uses the data in place when its type is the target, else converts it.
  // Answers the conversion's result; a non-zero one sets nReportBit.
  int nPrepare(const void* pData, uint32_t nType, uint32_t nTarget, uint32_t nFlags, uint32_t* pReport,
               uint32_t nReportBit) noexcept;
  const void* pData() const noexcept { return m_pData; }
  // The data the operation may consume: the temporary's, or null when the
  // operand is the caller's own.
  void* pTemporary() noexcept { return m_bTemporary ? m_temporary : nullptr; }

 private:
  alignas(8) uint8_t m_temporary[24] = {};
  const void* m_pData = nullptr;
  uint32_t m_nType = 0;
  bool m_bTemporary = false;
};

// Steps 2 and 3 of the frame: both operands converted as the rule asks.
// Answers the larger warning, or the first error (100 or more).
int nPrepareOperands(const SOperationRule& rule, const void* pLeft, uint32_t nLeftType, const void* pRight,
                     uint32_t nRightType, uint32_t nFlags, uint32_t* pReport, COperand* pLeftOperand,
                     COperand* pRightOperand) noexcept;
