// Assignment of stack entries to variables.
#include <new>

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/variables/storage/FixedStores.h"
#include "vm/variables/storage/StorageValues.h"
#include "vm/types/values/Conversion.h"
#include "vm/variables/model/Variable.h"
#include "vm/variables/model/VariableErrors.h"

namespace {

// The variant storage (code 31) holds a whole typed value, possibly at an
// unaligned address: it is worked on in an aligned copy.
bool bAssignVariant(void* pStorage, const CStackEntry& source, CXError* pError) {
  alignas(CTypedValue) uint8_t bytes[sizeof(CTypedValue)];
  std::memcpy(bytes, pStorage, sizeof bytes);
  auto* pValue = reinterpret_cast<CTypedValue*>(bytes);
  pValue->SetType(kTypeEmpty);
  bool bDone = true;
  if (!source.bIsNull()) {
    CStackEntry copy;
    copy.Assign(source);  // bToTypedValue copies the value, so no reference is needed
    bDone = copy.bToTypedValue(pValue, 0, nullptr, pError);
    if (!bDone) ReportConversionFailure(pError, source.nCode(), kTypeVariant);
  }
  std::memcpy(pStorage, bytes, sizeof bytes);
  return bDone;
}

// Code 65: the held description takes a copy of every field of the source's.
bool bAssignFont(void* pStorage, const CStackEntry& source, CXError* pError) {
  auto* pTarget = LoadStorage<CFontDesc*>(pStorage);
  auto* pSource = static_cast<CFontDesc*>(source.pPointer());
  if (source.nKind() != kTypeFont || !pSource || !pTarget) {
    SetVmError(pError, kErrNotAssignableType);
    return false;
  }
  pTarget->CopyFrom(*pSource);
  return true;
}

}  // namespace

bool CVariable::bConvertSource(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  uint32_t nOptions = nBaseCode() == kTypeDateTime ? kConvKeepDateTime : 0;
  if (bHasFixedStore(m_type))
    return !IsFailure(nStoreFixedForm({source.pValue(), source.nCode(), nOptions, pContext, pError}, m_pStorage, m_type));
  int r = nConvertIntoStorage(source.pValue(), source.nCode(), m_pStorage, m_type, nOptions);
  if (!IsFailure(r)) return true;
  ReportConversionFailure(pError, source.nCode(), m_type.nCode());
  return false;
}

// The rules of the full class by code; every other code is converted.
bool CVariable::bAssignValue(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  if (bIsReferenceComposite(nBaseCode())) return bAssignComposite(source, pError);
  switch (nBaseCode()) {
    case kTypeVariant:
      return bAssignVariant(m_pStorage, source, pError);
    case 32:
      return false;  // refused without an error
    case kTypeFont:
      return bAssignFont(m_pStorage, source, pError);
    case 72:
      // Only Null clears an automation variable.
      if (source.bIsNull()) {
        StoreStorage<void*>(m_pStorage, nullptr);
        return true;
      }
      SetVmError(pError, source.nKind() == 72 ? kErrAutomationAssign : kErrNotAssignableType);
      return false;
    default:
      return bConvertSource(source, pContext, pError);
  }
}

bool CVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                              uint32_t) noexcept {
  if (m_nProperty != -1) return bSetProperty(source, pContext, pError);
  return bAssignValue(source, pContext, pError);
}

bool CSimpleVariable::bSetPropriete(const CStackEntry& source, CExecContext* pContext, CXError* pError,
                                    uint32_t) noexcept {
  if (m_nProperty != -1) return bSetProperty(source, pContext, pError);
  return bConvertSource(source, pContext, pError);
}

bool CVariable::bSetFromVariant(const CStackEntry& source, CExecContext*, CXError* pError) noexcept {
  if (m_nProperty == -1 && nBaseCode() == kTypeVariant) return bAssignVariant(m_pStorage, source, pError);
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool CVariable::bSetByReference(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  return bSetFromVariant(source, pContext, pError);
}

bool CReadOnlyVariable::bSetPropriete(const CStackEntry&, CExecContext*, CXError* pError, uint32_t) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool CReadOnlyVariable::bSetFromVariant(const CStackEntry& source, CExecContext* pContext, CXError* pError) noexcept {
  return bSetPropriete(source, pContext, pError, 0);
}

bool CReadOnlyVariable::bSetByReference(const CStackEntry& source, CExecContext* pContext,
                                        CXError* pError) noexcept {
  return bSetPropriete(source, pContext, pError, 0);
}

bool CReadOnlyVariable::bSetTypedValue(const CTypedValue&, CExecContext*, CXError* pError) noexcept {
  SetVmError(pError, kErrReadOnly);
  return false;
}

bool bAssignToStorage(const CStackEntry& source, void* pStorage, const CValueType& type, void* pOwner,
                      CExecContext* pContext, CXError* pError) noexcept {
  alignas(CEmbeddedFullVariable) uint8_t block[sizeof(CEmbeddedFullVariable)];
  auto* pVariable = new (block) CEmbeddedFullVariable(kVarDefined | kVarNotOwned, type, pStorage, pOwner);
  bool bDone = pVariable->bSetPropriete(source, pContext, pError, 0);
  pVariable->DeleteThis(false);
  return bDone;
}
