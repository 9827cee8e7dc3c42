#include "vm/types/values/ConversionFailure.h"

#include "common/errors/CXError.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/model/VariableErrors.h"

void CConversionFailure::InitFromCodes(uint16_t nSourceCode, uint16_t nTargetCode) noexcept {
  m_nSource = uint16_t(nSourceCode & 0xfeff);
  m_nTarget = uint16_t(nTargetCode & 0xfeff);
}

void CConversionFailure::InitFromCode(uint16_t nTargetCode) noexcept { InitFromCodes(0, nTargetCode); }

void CConversionFailure::InitFromTypes(const CValueType& source, const CValueType& target) noexcept {
  InitFromCodes(source.nCode(), target.nCode());
}

void CConversionFailure::InitFromEntry(const CStackEntry& source, const CValueType& target) noexcept {
  InitFromCodes(source.m_type.nCode(), target.nCode());
}

void CConversionFailure::Report(CXError* pError, int32_t nUel) const noexcept {
  if (!pError) return;
  ReportConversionFailure(pError, m_nSource, m_nTarget);
  if (nUel) pError->AddFormattedText(u"UEL = %d", int(nUel));
}

void ReportConversionFailure(CXError* pError, uint16_t nSourceCode, uint16_t nTargetCode, int32_t nUel) noexcept {
  CConversionFailure failure;
  failure.InitFromCodes(nSourceCode, nTargetCode);
  failure.Report(pError, nUel);
}
