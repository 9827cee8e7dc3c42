#include "vm/types/values/OperatorErrors.h"

#include <charconv>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"

namespace {

// The parameter that the warning and failure errors carry.
constexpr uint32_t kErrorParameter = 1024;
// Call-site number of the conversion failure reported for an operator.
constexpr int kOperatorConversionSite = 154;

void AddTypeLines(CXError* pError, const CValueType& first, const CValueType& second) {
  pError->AddFormattedText(u"Type operande 1 = %d", int(first.nCode() & 0xfeff));
  pError->AddFormattedText(u"Type operande 2 = %d", int(second.nCode() & 0xfeff));
}

}  // namespace

void SetVmErrorNumber(CXError* pError, uint32_t nId) noexcept {
  if (pError) pError->SetError(VmModuleInfo(), nId, kErrorParameter);
}

int ReportOperatorError(CExecContext* pContext, CXError* pError, const char16_t* pszOperator, int nCode,
                        const CValueType& first, const CStackEntry*, const CValueType& second,
                        const CStackEntry*) noexcept {
  if (!pError) return nCode >= 100 ? 0 : 1;  // nothing to report into
  switch (nCode) {
    case 1: SetVmErrorNumber(pError, kErrOutOfRangeWarning); return 1;
    case 2: SetVmErrorNumber(pError, kErrImpreciseWarning); return 1;
    case 5:
      if (pContext && pContext->m_bReportWarnings) SetVmErrorNumber(pError, kErrOddByteCountWarning);
      return 1;
    case 100: SetVmErrorNumber(pError, kErrNoMemory); return 0;
    case 101:
      SetVmErrorNumber(pError, kErrDivisionByZero);
      AddTypeLines(pError, first, second);
      return 0;
    case 104: {
      CConversionFailure failure;
      failure.InitFromTypes(first, second);
      failure.Report(pError, kOperatorConversionSite);
      return 0;
    }
    case 110: {
      const std::u16string name = TypeDisplayText(first);
      pError->SetError(VmModuleInfo(), kErrInvalidDate, name.c_str());
      return 0;
    }
    case 111: SetVmErrorNumber(pError, kErrNegativeTime); return 0;
    case 115: SetVmErrorNumber(pError, kErrByteOutOfRange); return 0;
    default:
      break;
  }
  if (nCode < 100) return 1;
  if (!pszOperator || !*pszOperator) {
    SetVmErrorNumber(pError, kErrInvalidOperation);
    return 0;
  }
  const std::u16string a = TypeDisplayText(first);
  const std::u16string b = TypeDisplayText(second);
  pError->SetError(VmModuleInfo(), kErrOperatorTypes, pszOperator, a.c_str(), b.c_str());
  pError->AddFormattedText(u"Erreur  = %d", nCode);
  AddTypeLines(pError, first, second);
  return 0;
}

int ReportLogicalOperatorError(CExecContext* pContext, CXError* pError, uint32_t nMessage, int nCode,
                               const CValueType& first, const CStackEntry* pFirst, const CValueType& second,
                               const CStackEntry* pSecond) noexcept {
  std::u16string name;
  bGetModuleMessage(VmModuleInfo(), nMessage, name);
  return ReportOperatorError(pContext, pError, name.c_str(), nCode, first, pFirst, second, pSecond);
}

namespace {

// Names of the properties that values of the language expose, by number.
std::u16string PropertyName(int32_t nProperty) {
  switch (nProperty) {
    case 0: return u"Year";
    case 1: return u"Month";
    case 2: return u"Day";
    case 3: return u"Hour";
    case 4: return u"Minute";
    case 5: return u"Second";
    case 6: return u"Millisecond";
    case 9: return u"Name";
    case 28: return u"InDays";
    case 29: return u"InHours";
    case 30: return u"InMinutes";
    case 31: return u"InSeconds";
    default: {
      char buffer[12];
      auto result = std::to_chars(buffer, buffer + sizeof buffer, nProperty);
      return std::u16string(buffer, result.ptr);
    }
  }
}

}  // namespace

void ReportPropertyNotAvailable(CXError* pError, int32_t nProperty, const CValueType& type) noexcept {
  if (!pError) return;  // callers may pass no error object: failures are silent
  const std::u16string property = PropertyName(nProperty);
  const std::u16string name = TypeDisplayText(type);
  pError->SetError(VmModuleInfo(), kErrPropertyNotAvailable, property.c_str(), name.c_str());
}

void ReportPropertyOutOfRange(CXError* pError, int32_t nProperty, int32_t nValue, int32_t nMinimum,
                              int32_t nMaximum) noexcept {
  if (!pError) return;
  const std::u16string property = PropertyName(nProperty);
  pError->SetError(VmModuleInfo(), kErrPropertyOutOfRange, property.c_str(), nValue, nMinimum, nMaximum);
}
