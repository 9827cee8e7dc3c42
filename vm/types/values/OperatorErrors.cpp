/*
 * Turns the result codes of value operations into error objects and tells the caller whether
 * execution may go on: 1 for successes and warnings, 0 for failures. The entry for logical
 * operators looks up the operator's name and calls ReportOperatorResult, which handles the odd
 * byte count itself and leaves the other codes to ReportOperatorFailure. Two further functions
 * report property errors and answer nothing.
 */
#include "vm/types/values/OperatorErrors.h"

#include <charconv>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/ValueErrorReports.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"

namespace {

// The parameter that the warning and failure errors carry.
constexpr uint32_t kErrorParameter = 1024;
// Call-site number of the conversion failure reported for an operator.
constexpr int kOperatorConversionSite = 154;
// The imprecise result of the value operations (a warning, 1 to 99 being
// successes); the other codes are those of TypeCodes.h.
constexpr int kResultImprecise = 2;

// Clears bit 0x100 before the code is shown, so 0x0113 is printed as 19, the same as 0x0013.
int nCodeOf(const CValueType& type) noexcept { return int(type.nCode() & 0xfeff); }

void AddTypeLine(CXError* pError, const char16_t* pszFormat, const CValueType* pType) {
  if (pType) pError->AddFormattedText(pszFormat, nCodeOf(*pType));
}

// Operators refused for their operand types: 1035 without a name or a
// first type, else 1036 (two types) or 1163 (one) with the detail lines.
void ReportRefusedOperator(CXError* pError, const char16_t* pszOperator, int nCode, const CValueType* pFirst,
                           const CValueType* pSecond) {
  // An empty name counts as no name, which matters for callers whose lookup of the name failed.
  // The number is then set without any detail lines.
  if (!pFirst || !pszOperator || !*pszOperator) {
    SetVmErrorNumber(pError, kErrInvalidOperation);
    return;
  }
  if (pSecond) {
    ReportBinaryOperatorTypes(pError, pszOperator, *pFirst, *pSecond);
    pError->AddFormattedText(u"Erreur  = %d", nCode);
    AddTypeLine(pError, u"Type operande 1 = %d", pFirst);
    AddTypeLine(pError, u"Type operande 2 = %d", pSecond);
    return;
  }
  ReportUnaryOperatorType(pError, pszOperator, *pFirst);
  pError->AddFormattedText(u"Erreur  = %d", nCode);
  AddTypeLine(pError, u"Type operande = %d", pFirst);
}

}  // namespace

// Accepts a null error object and does nothing then.
void SetVmErrorNumber(CXError* pError, uint32_t nId) noexcept {
  if (pError) pError->SetError(VmModuleInfo(), nId, kErrorParameter);
}

// The two stack entries are unnamed because the report uses types only. The answer depends on
// nCode alone and is the same with or without an error object.
int ReportOperatorFailure(CXError* pError, const char16_t* pszOperator, int nCode, const CValueType* pFirst,
                          const CStackEntry*, const CValueType* pSecond, const CStackEntry*) noexcept {
  const int nGoesOn = nCode < kResultFirstFailure ? 1 : 0;
  if (!pError) return nGoesOn;  // nothing to report into
  // The texts built below can throw, and an exception leaving a noexcept function would end the
  // program.
  try {
    switch (nCode) {
      case kResultOutOfRange: SetVmErrorNumber(pError, kErrOutOfRangeWarning); break;
      case kResultImprecise: SetVmErrorNumber(pError, kErrImpreciseWarning); break;
      case kResultNoMemory: SetVmErrorNumber(pError, kErrNoMemory); break;
      case kResultDivisionByZero:
        SetVmErrorNumber(pError, kErrDivisionByZero);
        AddTypeLine(pError, u"Type operande 1 = %d", pFirst);
        AddTypeLine(pError, u"Type operande 2 = %d", pSecond);
        break;
      case kResultInvalidDate: {
        // Without a first type the message is still set, with an empty name in it.
        const std::u16string name = pFirst ? TypeDisplayText(*pFirst) : std::u16string();
        pError->SetError(VmModuleInfo(), kErrInvalidDate, name.c_str());
        break;
      }
      case kResultNegativeTime: SetVmErrorNumber(pError, kErrNegativeTime); break;
      case kResultByteOutOfRange: SetVmErrorNumber(pError, kErrByteOutOfRange); break;
      default:
        // Success and warnings that have no case of their own leave the error object unchanged.
        if (nCode < kResultFirstFailure) break;
        // With two types but no operator the failure is described as a conversion from the first
        // type to the second. The test is for a null pointer, so an empty operator name does not
        // lead here.
        if (nCode == kResultNotConvertible && !pszOperator && pFirst && pSecond) {
          CConversionFailure failure;
          failure.InitFromTypes(*pFirst, *pSecond);
          failure.Report(pError, kOperatorConversionSite);
          break;
        }
        ReportRefusedOperator(pError, pszOperator, nCode, pFirst, pSecond);
        break;
    }
  } catch (...) {
    // No memory for a text: the error number already set stands.
  }
  return nGoesOn;
}

int ReportOperatorResult(CExecContext* pContext, CXError* pError, const char16_t* pszOperator, int nCode,
                         const CValueType* pFirst, const CStackEntry* pFirstData, const CValueType* pSecond,
                         const CStackEntry* pSecondData) noexcept {
  // An odd byte count is always a warning: the answer is 1 whether or not it is shown, and pError
  // is left alone.
  if (nCode != kResultOddByteCount)
    return ReportOperatorFailure(pError, pszOperator, nCode, pFirst, pFirstData, pSecond, pSecondData);
  if (pContext && pContext->m_bReportWarnings) {
    // A separate object carries the warning, so the caller's error object is not overwritten by
    // something that does not stop execution.
    CXError warning(VmModuleInfo());
    SetVmErrorNumber(&warning, kErrOddByteCountWarning);
    pContext->HandleSpecialLevel(&warning);
  }
  return 1;
}

int ReportLogicalOperatorError(CExecContext* pContext, CXError* pError, uint32_t nMessage, int nCode,
                               const CValueType* pFirst, const CStackEntry* pFirstData, const CValueType* pSecond,
                               const CStackEntry* pSecondData) noexcept {
  std::u16string name;
  try {
    bGetModuleMessage(VmModuleInfo(), nMessage, name);
  } catch (...) {
    // Goes on with an empty name, so a failed lookup costs the detail and not the report. Since
    // c_str() is never null, a refused operation then ends as kErrInvalidOperation.
    name.clear();
  }
  return ReportOperatorResult(pContext, pError, name.c_str(), nCode, pFirst, pFirstData, pSecond, pSecondData);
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
      // Twelve characters hold the longest 32-bit number, -2147483648, which takes eleven.
      // to_chars writes no terminator, so the text is built from the range up to result.ptr.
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
  // The property comes before the type in the arguments. Both strings are locals that live until
  // the call returns.
  pError->SetError(VmModuleInfo(), kErrPropertyNotAvailable, property.c_str(), name.c_str());
}

void ReportPropertyOutOfRange(CXError* pError, int32_t nProperty, int32_t nValue, int32_t nMinimum,
                              int32_t nMaximum) noexcept {
  if (!pError) return;
  const std::u16string property = PropertyName(nProperty);
  // The value and its bounds go in as integers, in the order value, minimum, maximum; only the
  // property is text.
  pError->SetError(VmModuleInfo(), kErrPropertyOutOfRange, property.c_str(), nValue, nMinimum, nMaximum);
}
