#include "common/errors/CXError.h"
#include "common/values/TypeCodes.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/instances/InstancesByName.h"
#include "vm/interpreter/declarations/NamedTypeVariables.h"
#include "vm/interpreter/slots/SlotValues.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/types/variablemodel/VariableErrors.h"

// The operation of the context's table through which a component declares
// a variable by the name of its type. The machine knows classes by name;
// structures are described where they are declared and have no name to be
// found by, so a structure name is reported as an unknown type. An
// instance goes into the destination through the stack slot's conversion
// to a typed value, which refuses class instances (1053) until typed
// values can hold them; the instance made is then given back.

namespace {

constexpr uint32_t kErrTypeUnknown = 2411;

bool bNamesClass(uint16_t nCode) noexcept { return nCode == kVtClassInstance || nCode == 0; }

// The class the running project knows by that name; null with 2411 when
// the declaration cannot name a class, or none has that name.
CClassDescription* pDeclaredClass(CExecContext* p, const SNamedTypeDeclaration& d, CXError* pError) noexcept {
  CClassDescription* pClass = bNamesClass(d.nTypeCode) ? pProjectClassByName(p, d.pszTypeName, nullptr) : nullptr;
  if (!pClass) SetVmError(pError, kErrTypeUnknown, d.pszTypeName ? d.pszTypeName : u"");
  return pClass;
}

// The element type of the declared array (holding a reference on its class).
bool bElementType(CExecContext* p, const SNamedTypeDeclaration& d, CValueType* pType, CXError* pError) noexcept {
  if (!d.pszTypeName || !*d.pszTypeName) {
    *pType = CValueType(d.nTypeCode, d.nTypeCode == kTypeNumeric ? uint32_t{kNumericDeclaredParameters} : 0u);
    return true;
  }
  CClassDescription* pClass = pDeclaredClass(p, d, pError);
  if (!pClass) return false;
  *pType = CValueType(kVtClassInstance, 0);
  pType->SetDescription(pClass);
  return true;
}

bool bDeclareArray(CExecContext* p, const SNamedTypeDeclaration& d, CXError* pError) noexcept {
  CValueType element;
  if (!bElementType(p, d, &element, pError)) return false;
  CArray* pArray = pNewArray(kArrayWorkingCopy, element);
  element.Release();
  if (!pArray) {
    SetVmError(pError, kErrArrayNoMemory);
    return false;
  }
  const int32_t nNoRows = 0;
  const bool bDone = pArray->bInitDimensions(1, &nNoRows, kArrayWorkingCopy, nullptr, p, pError) &&
                     CArray::bStoreInTypedValue(pArray, d.pDestination, p, pError);
  pArray->Release(p);
  return bDone;
}

bool bDeclareInstance(CExecContext* p, const SNamedTypeDeclaration& d, CXError* pError) noexcept {
  if (!d.pszTypeName || !*d.pszTypeName) return false;
  CClassDescription* pClass = pDeclaredClass(p, d, pError);
  if (!pClass) return false;
  CInstance* pInstance = pNewClassInstance(p, pClass);
  if (!pInstance) {
    if (pError) pError->CopyFrom(p->m_clError);
    return false;
  }
  CStackEntry slot;
  SetClassInstance(&slot, pInstance, nullptr);
  CInstance::Release(pInstance, 0, nullptr, p);
  const bool bDone = slot.bToTypedValue(d.pDestination, 0, p, pError);
  slot.Clear(p);
  return bDone;
}

}  // namespace

bool CExecContext::bCreateVariableOfNamedType(const SNamedTypeDeclaration* pDeclaration, CXError* pError) noexcept {
  if (!pDeclaration || !pDeclaration->pDestination) return false;
  if (pDeclaration->nFlags & kDeclareArrayOfType) return bDeclareArray(this, *pDeclaration, pError);
  return bDeclareInstance(this, *pDeclaration, pError);
}
