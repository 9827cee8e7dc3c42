// A variable's value handed out as a typed value and as display text, and
// the data-source name a variable designates.
#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/valuetypes/TypeDisplayNames.h"
#include "vm/variables/storage/StorageTypedValue.h"
#include "vm/types/variablemodel/StorageValues.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint16_t kCodeDataSourceName = 20;
constexpr uint16_t kCodeAnsiDataSourceName = 134;
constexpr uint32_t kCodePage1252 = 1252;

}  // namespace

int CVariable::nConvertToTypedValue(CTypedValue* pOut, CExecContext* pContext, CXError* pError) noexcept {
  int r = kResultOk;
  // A property number of -1 means the variable stands for its own stored value; any other number
  // sends the read through bGetPropriete.
  if (m_nProperty == -1) {
    r = ConvertStorageToTypedValue(m_pStorage, m_type, pOut);
  } else {
    // A property: read it, then take the entry's typed value.
    CStackEntry entry;
    entry.SetEmpty();
    bool bRead = bGetPropriete(&entry, pContext, pError, 0) && entry.bToTypedValue(pOut, 0, pContext, pError);
    // Runs on both outcomes, because a read that succeeded leaves a value in the entry even when
    // its conversion then fails.
    entry.Clear(pContext);
    if (!bRead) r = kResultNotConvertible;
  }
  // The general conversion error is added only when the steps above left no error of their own, so
  // a more precise one is not overwritten.
  if (IsFailure(r) && pError && !pError->bIsError()) ReportConversionFailure(pError, m_type.nCode(), kTypeVariant);
  return r;
}

bool bGetDataSourceName(const CVariable& variable, CRefString* pOut) noexcept {
  if (variable.m_nProperty != -1) return false;
  uint16_t nCode = variable.m_type.nCode() & kTypeCompareMask;
  if (nCode != kCodeDataSourceName && nCode != kCodeAnsiDataSourceName) return false;
  return variable.bGetHeldSourceName(pOut);
}

bool CVariable::bGetHeldSourceName(CRefString* pOut) const noexcept {
  char* pHandle = LoadStorage<char*>(m_pStorage);
  // The storage holds the string's handle. Viewing a local copy of it as a const CRefString
  // borrows the text: no string object is constructed or destroyed here, so the held count stays
  // as it is.
  const CRefString& held = *reinterpret_cast<const CRefString*>(&pHandle);
  if (nBaseCode() == kCodeDataSourceName) {
    *pOut = held;
    return true;
  }
  // Reached for any base code but 20, so callers check the code first, as bGetDataSourceName does.
  return !IsFailure(pOut->nAssignMultiByte(held.pszGetA(), int32_t(held.nByteLength()), kCodePage1252, 0));
}

void CVariable::GetValueText(char16_t** ppOut) noexcept {
  if (m_nProperty == -1) GetTypeDisplayName(ppOut, m_type);
}
