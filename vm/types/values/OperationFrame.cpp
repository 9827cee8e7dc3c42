/*
 * Brings operands to the types that an operation's rule asks for. Each COperand either points at
 * the caller's data or owns a converted temporary, which its destructor releases.
 */
#include "vm/types/values/OperationFrame.h"

#include "common/values/TypeCodes.h"
#include "vm/types/values/Conversion.h"

COperand::~COperand() {
  if (m_bTemporary) ReleaseConverted(m_temporary, m_nType);
}

int COperand::nPrepare(const void* pData, uint32_t nType, uint32_t nTarget, uint32_t nFlags, uint32_t* pReport,
                       uint32_t nReportBit) noexcept {
  if (WholeType(nType) == nTarget) {
    m_pData = pData;
    return 0;
  }
  // A date-time temporary starts zeroed and keeps that zero time of day, so
  // two dates converted for one operation never differ by the clock's ticks.
  if (nTarget == kTypeDateTime) nFlags |= kConvKeepDateTime;
  // Type and ownership are recorded before converting, so the destructor also releases the
  // temporary after a failed conversion.
  m_nType = nTarget;
  m_bTemporary = true;
  m_pData = m_temporary;
  const int nResult = nConvertBetweenTypes(pData, WholeType(nType), m_temporary, nTarget, nFlags, nullptr);
  // Marks warnings as well as failures; a conversion that answers 0 leaves the bit clear.
  if (nResult && pReport) *pReport |= nReportBit;
  return nResult;
}

int nPrepareOperands(const SOperationRule& rule, const void* pLeft, uint32_t nLeftType, const void* pRight,
                     uint32_t nRightType, uint32_t nFlags, uint32_t* pReport, COperand* pLeftOperand,
                     COperand* pRightOperand) noexcept {
  const int nLeft = pLeftOperand->nPrepare(pLeft, nLeftType, rule.nLeftTarget, nFlags, pReport, kReportLeftConverted);
  // The right operand is not converted after a failure on the left, so its report bit stays as it
  // was.
  if (IsFailure(nLeft)) return nLeft;
  const int nRight =
      pRightOperand->nPrepare(pRight, nRightType, rule.nRightTarget, nFlags, pReport, kReportRightConverted);
  if (IsFailure(nRight)) return nRight;
  return nLeft > nRight ? nLeft : nRight;
}
