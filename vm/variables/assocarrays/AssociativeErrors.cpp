/*
 * Fills the caller's CXError for associative arrays; a null pError is accepted throughout and
 * means no error details are wanted.
 */
#include "vm/variables/assocarrays/AssociativeErrors.h"

#include <cstdarg>

#include "common/errors/CXError.h"
#include "common/errors/ModuleMessages.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/types/variablemodel/VariableErrors.h"

// The inserts are not type-checked, so they must match the message: kErrAssocOccurrenceBeyond gets
// two int32_t values from pGetElement.
void SetAssocError(CXError* pError, uint32_t nId, ...) noexcept {
  if (!pError) return;
  va_list arguments;
  va_start(arguments, nId);
  pError->SetErrorV(VmModuleInfo(), nId, arguments);
  va_end(arguments);
}

void ReportBadKeyType(CXError* pError, uint16_t nKeyType) noexcept {
  if (!pError) return;
  SetVmErrorWithTypeName(pError, kErrAssocBadKeyType, nullptr, CValueType(nKeyType, 0));
  // Appended after the error is set, as it adds a line to it.
  pError->AddFormattedText(u"UEL = %d", 95);
}

void ReportKeyConversionFailure(CXError* pError, uint16_t nFrom, uint16_t nKeyType) noexcept {
  if (!pError) return;
  ReportConversionFailure(pError, nFrom, nKeyType, 96);
}
