/*
 * Raises the virtual machine's numbered errors on the caller's error object. The helpers choose an
 * id and its inserts, then go through SetVmError or, for the property refusals, through the
 * operator layer's reporters. A null error object makes them do nothing, so callers can report
 * without testing first.
 */
#include "vm/types/variablemodel/VariableErrors.h"

#include <cstdarg>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "common/heapstrings/HeapString.h"
#include "vm/types/values/OperatorErrors.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"

void SetVmError(CXError* pError, uint32_t nId, ...) noexcept {
  if (!pError) return;
  va_list arguments;
  va_start(arguments, nId);
  pError->SetErrorV(VmModuleInfo(), nId, arguments);
  va_end(arguments);
}

void SetVmErrorWithTypeName(CXError* pError, uint32_t nId, const char16_t* pszOperator,
                            const CValueType& type) noexcept {
  if (!pError) return;
  char16_t* pszName = nullptr;
  GetTypeDisplayName(&pszName, type);
  // The name can still be null after the call; this fallback keeps the insert a valid pointer.
  const char16_t* pszType = pszName ? pszName : u"";
  if (pszOperator)
    SetVmError(pError, nId, pszOperator, pszType);
  else
    SetVmError(pError, nId, pszType);
  // Freed last, because the insert points at this text while the message is set.
  HStrFree(&pszName);
}

void ReportPropertyRefused(CXError* pError, int32_t nProperty, const CValueType& type) noexcept {
  if (pError) ReportPropertyNotAvailable(pError, nProperty, type);
}

void ReportPropertyRange(CXError* pError, int32_t nProperty, int32_t nValue, int32_t nMinimum,
                         int32_t nMaximum) noexcept {
  if (pError) ReportPropertyOutOfRange(pError, nProperty, nValue, nMinimum, nMaximum);
}

void ReportByteAccessRefused(CXError* pError, const char16_t* pszFormat) noexcept {
  if (pszFormat)
    SetVmError(pError, kErrBufferAccess, pszFormat);
  else
    SetVmError(pError, kErrBufferAccessEx, u"");
}

void ReportConversionFailure(CXError* pError, uint16_t nFrom, uint16_t nTo) noexcept {
  if (!pError) return;
  // The mask clears bit 0x0100 of both codes: 0x0113 becomes 0x0013, shown as 19 in the added
  // text. The casts give 32-bit inserts.
  SetVmError(pError, kErrVariableConversion, uint32_t(nFrom & 0xfeff), uint32_t(nTo & 0xfeff));
  pError->AddFormattedText(u"Type source = %d, type destination = %d", int(nFrom & 0xfeff), int(nTo & 0xfeff));
}

void ReportCodeTooRecent(CXError* pError, uint32_t nReason) noexcept {
  if (!pError) return;
  SetVmError(pError, kErrCodeTooRecent);
  pError->AddText(u"Nouvelle fonctionnalite");
  pError->AddFormattedText(u"UEL = %d", int(nReason));
}
