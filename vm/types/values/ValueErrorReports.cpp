/*
 * Turns failures of members, operators and conversions into numbered errors on a CXError. Members
 * and operators arrive as small numbers, which two tables map to message numbers whose text is
 * then loaded from the module's messages. Reporters that build names catch exceptions where they
 * can fall back to the same error with empty names, so the error number survives a lack of memory.
 * Operator failures by number are passed on to ReportLogicalOperatorError, and conversion failures
 * without an error of their own go through CConversionFailure.
 */
#include "vm/types/values/ValueErrorReports.h"

#include <cstdarg>
#include <iterator>
#include <string>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/types/valuetypes/ValueType.h"

namespace {

// Indexed by member number, so the order is fixed: entry 0 names kMemberYear and entry 5
// kMemberSecond. A new member needs its entry at the same index and a higher kMemberCount.
const uint32_t kMemberNames[kMemberCount] = {
    2318, 2323, 2320, 2319, 2322, 2337, 2321, 2324, 2325, 2334, 2336, 2329, 2331, 2332, 2335, 2327, 2326, 2328, 2333, 2330,
    2338, 3399, 3586, 5188, 5189, 5292, 5305, 5306, 5844, 5845, 5846, 5847, 5848, 6056, 6057, 7238, 7569, 7570, 7734,
};
// Indexed by operator number, not sorted by message: kOperatorModulo is 3 and yields 25217.
// Entries 0 and 1 equal kMessageLogicalAnd and kMessageLogicalOr.
const uint32_t kOperatorNames[kOperatorCount] = {
    25216, 25218, 25219, 25217, 25221, 25208, 25206, 25220, 25223, 25209, 25222, 25215, 25207, 25210, 25214, 25211,
    25212, 25213,
};
static_assert(std::size(kMemberNames) == kMemberCount && std::size(kOperatorNames) == kOperatorCount);

// The parameter of the errors that carry no text.
constexpr uint32_t kErrorParameter = 1024;
// Call-site number of a failed conversion's general report.
constexpr int32_t kConversionResultSite = 69;
// The kind of element that is never reported unknown.
constexpr int32_t kSilentElementKind = 3;

// Number 0, the answer of the name lookups for an unknown member or operator, gives an empty text
// without a lookup. Building the string may throw, so callers that are noexcept wrap the call in a
// try block.
std::u16string MessageText(uint32_t nMessage) {
  std::u16string text;
  if (nMessage) bGetModuleMessage(VmModuleInfo(), nMessage, text);
  return text;
}

}  // namespace

// Checks both bounds because the number is signed; -1 or 39 gives 0 instead of reading outside the
// table.
uint32_t nMemberNameMessage(int32_t nMember) noexcept {
  return nMember >= 0 && nMember < kMemberCount ? kMemberNames[nMember] : 0;
}

uint32_t nOperatorNameMessage(int32_t nOperator) noexcept {
  return nOperator >= 0 && nOperator < kOperatorCount ? kOperatorNames[nOperator] : 0;
}

void ReportMemberTypeError(CXError* pError, int32_t nMember, uint16_t nTypeCode) noexcept {
  if (!pError) return;
  // Starts as null so that a missing name can be told apart and replaced by an empty text below.
  char16_t* pszType = nullptr;
  GetTypeCodeDisplayName(&pszType, nTypeCode);
  try {
    const std::u16string member = MessageText(nMemberNameMessage(nMember));
    pError->SetError(VmModuleInfo(), kErrPropertyNotAvailable, member.c_str(), pszType ? pszType : u"");
  } catch (...) {
    // The type name was obtained before the try block, so it is still reported here; only the
    // member name is lost.
    pError->SetError(VmModuleInfo(), kErrPropertyNotAvailable, u"", pszType ? pszType : u"");
  }
  // The name is a heap string owned by this function. It is freed after the catch block, so both
  // paths release it, and only once SetError has used it.
  HStrFree(&pszType);
}

void ReportMemberValueTypeError(CXError* pError, int32_t nMember, const CValueType& type) noexcept {
  if (!pError) return;
  try {
    const std::u16string member = MessageText(nMemberNameMessage(nMember));
    const std::u16string name = TypeDisplayText(type);
    pError->SetError(VmModuleInfo(), kErrPropertyNotAvailable, member.c_str(), name.c_str());
  } catch (...) {
    // Both names are built inside the try block, so neither can be relied on here and both stay
    // empty.
    pError->SetError(VmModuleInfo(), kErrPropertyNotAvailable, u"", u"");
  }
}

void ReportMemberRangeError(CXError* pError, int32_t nMember, int32_t nValue, int32_t nMinimum,
                            int32_t nMaximum) noexcept {
  if (!pError) return;
  try {
    const std::u16string member = MessageText(nMemberNameMessage(nMember));
    pError->SetError(VmModuleInfo(), kErrPropertyOutOfRange, member.c_str(), nValue, nMinimum, nMaximum);
  } catch (...) {
    // The value and its limits need no allocation, so they are reported even when the member's
    // name could not be built.
    pError->SetError(VmModuleInfo(), kErrPropertyOutOfRange, u"", nValue, nMinimum, nMaximum);
  }
}

void ReportBinaryOperatorTypes(CXError* pError, const char16_t* pszOperator, const CValueType& first,
                               const CValueType& second) noexcept {
  if (!pError) return;
  try {
    const std::u16string a = TypeDisplayText(first);
    const std::u16string b = TypeDisplayText(second);
    // The parameters follow the order operator, first type, second type; a null operator symbol
    // becomes an empty text.
    pError->SetError(VmModuleInfo(), kErrOperatorTypes, pszOperator ? pszOperator : u"", a.c_str(), b.c_str());
  } catch (...) {
    pError->SetError(VmModuleInfo(), kErrOperatorTypes, u"", u"", u"");
  }
}

void ReportUnaryOperatorType(CXError* pError, const char16_t* pszOperator, const CValueType& type) noexcept {
  if (!pError) return;
  try {
    const std::u16string name = TypeDisplayText(type);
    pError->SetError(VmModuleInfo(), kErrUnaryOperatorType, pszOperator ? pszOperator : u"", name.c_str());
  } catch (...) {
    pError->SetError(VmModuleInfo(), kErrUnaryOperatorType, u"", u"");
  }
}

// An operator number outside the table gives message number 0, which is passed on like any other.
// The answer of ReportLogicalOperatorError is returned unchanged.
int ReportOperatorFailureByNumber(CExecContext* pContext, CXError* pError, int32_t nOperator, int nCode,
                                  const CValueType* pFirst, const CStackEntry* pFirstData, const CValueType* pSecond,
                                  const CStackEntry* pSecondData) noexcept {
  return ReportLogicalOperatorError(pContext, pError, nOperatorNameMessage(nOperator), nCode, pFirst, pFirstData,
                                    pSecond, pSecondData);
}

// Codes 100, 110, 111, 114 and 115 are returned as they came, so the caller can still tell them
// apart. Other failures are folded into 104: a code of 107, for example, is reported by the two
// types and answered as 104.
int ReportConversionResult(int nCode, const CStackEntry*, const CValueType& source, const CValueType& target,
                           CExecContext*, CXError* pError) noexcept {
  if (nCode < 100) return nCode;  // success, possibly with a warning
  switch (nCode) {
    case 100: SetVmErrorNumber(pError, kErrNoMemory); return nCode;
    case 110:
      if (pError) {
        const std::u16string name = TypeDisplayText(target);
        pError->SetError(VmModuleInfo(), kErrInvalidDate, name.c_str());
      }
      return nCode;
    case 111: SetVmErrorNumber(pError, kErrNegativeTime); return nCode;
    // pError is left alone here, since setting another error would replace the one the object
    // already supplied.
    case int(kErrCarriedObjectError): return nCode;  // the object's own error stands
    case 115: SetVmErrorNumber(pError, kErrByteOutOfRange); return nCode;
    default: {
      CConversionFailure failure;
      failure.InitFromTypes(source, target);
      failure.Report(pError, kConversionResultSite);
      return 104;
    }
  }
}

// Builds the error in three steps: number 3016 with its parameter, then the text of nMessage
// filled with the variable arguments, then the call-site number. The arguments must fit the
// placeholders of that message in number and type, as the compiler cannot check them.
void ReportInternalErrorAt(CXError* pError, int32_t nUel, uint32_t nMessage, ...) noexcept {
  if (!pError) return;
  pError->SetError(VmModuleInfo(), kErrInternalAt, kInternalAtParameter);
  va_list arguments;
  va_start(arguments, nMessage);
  pError->SetResourceErrorV(VmModuleInfo(), nMessage, arguments);
  va_end(arguments);
  pError->AddFormattedText(u"UEL = %d", int(nUel));
}

void ReportUnknownElement(CXError* pError, int32_t nKind, const char16_t* pszName) noexcept {
  // Kind 3 returns before the error object is touched, so an error already set there is kept.
  if (!pError || nKind == kSilentElementKind) return;
  pError->SetError(VmModuleInfo(), kErrUnknownElement, pszName ? pszName : u"");
}
