#include "vm/variables/model/DeclaredInstance.h"

#include "common/errors/CXError.h"
#include "common/values/CTypedValue.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/variables/arrays/Array.h"
#include "vm/variables/arrays/ArrayDescription.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/model/ComponentTypeHooks.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/valuetypes/ValueType.h"
#include "vm/variables/instancevalues/InstanceCells.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"
#include "vm/variables/signals/VmTypeClasses.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

constexpr uint32_t kReasonInitFromValues = 145;

// A list of the n values that owns none of them.
CStackEntry ListView(const CStackEntry* pFirst, uint32_t n) noexcept {
  CStackEntry view{};
  view.SetEmpty();
  view.Put(pFirst, 0);
  view.Put(n, 4);
  view.m_type.SetCode(kSlotList);
  return view;
}

// The value of a size slot as a 32-bit integer; false with the error set.
bool bSizeOf(const CStackEntry& slot, int32_t* pSize, CExecContext* pContext, CXError* pError) noexcept {
  CStackEntry copy{};
  copy.Duplicate(slot);
  CTypedValue number;
  const bool bDone = copy.bToTypedValue(&number, 0, pContext, pError) &&
                     !IsFailure(number.nConvert(kTypeInt32, 0, nullptr)) && !IsFailure(number.nGetInt32(pSize));
  copy.Clear(pContext);
  if (!bDone && pError && !pError->bIsError()) ReportConversionFailure(pError, slot.nCode(), kTypeInt32);
  return bDone;
}

// A dynamic array's declaration gives the sizes of its dimensions, in
// order (the values after them are those of its element type, whose
// description already holds them). The array the variable holds takes
// them; a negative size is refused by the array before anything changes.
bool bDimensionDeclaredArray(CVariable& variable, const CStackEntry* pFirst, uint32_t n, CExecContext* pContext,
                             CXError* pError) noexcept {
  const auto* pDescription = static_cast<const CArrayDescription*>(variable.m_type.pDescription());
  const uint32_t nCount = pDescription ? pDescription->nDimensions() : 0;
  if (nCount == 0 || nCount > n || nCount > kArrayMaxDimensions) {
    SetVmError(pError, kErrNoDescription, variable.m_name.pszGet());
    return false;
  }
  int32_t anSizes[kArrayMaxDimensions] = {};
  for (uint32_t i = 0; i < nCount; ++i)
    if (!bSizeOf(pFirst[i], &anSizes[i], pContext, pError)) return false;
  CArray* pHeld = LoadStorage<CArray*>(variable.m_pStorage);
  if (pHeld && pHeld->nDimensions() == nCount) return pHeld->bRedimension(nCount, anSizes, pContext, pError);
  return variable.bRedimension(anSizes, nCount, pContext, pError);
}

bool bHeldByValue(const CVariable& variable) noexcept {
  return (variable.m_type.nCode() & 0xfeff) == kVtClassInstance;
}

// A variable of a named type whose class the machine has, or whose
// component's record gives a creator, holds a new instance of it; the
// other named types start empty.
bool bGiveNamedTypeInstance(CVariable& variable, CExecContext* pContext, CXError* pError) noexcept {
  auto* pCell = static_cast<uint8_t*>(variable.m_pStorage);
  if (pCellInstance(pCell)) return true;
  CClassDescription* pClass = pVmTypeClass(variable.m_type);
  const SComponentTypeHooks& hooks = ComponentTypeHooks();
  CClassDescription* pComponentClass =
      pClass || !hooks.pClassOf || !hooks.pNewInstance ? nullptr : hooks.pClassOf(variable.m_type);
  if (!pClass && !pComponentClass) return true;
  CInstance* pInstance = pClass ? pNewVmTypeInstance(pClass, pContext, pError)
                                : hooks.pNewInstance(pComponentClass, pError);
  if (!pInstance) return false;
  bSetInstanceRef(pCell, pInstance, pContext);
  CInstance::Release(pInstance, 0, nullptr, pContext);
  return true;
}

}  // namespace

bool bGiveDeclaredInstance(CVariable& variable, CExecContext* pContext, CXError* pError) noexcept {
  if ((variable.m_type.nCode() & 0xfeff) == kVtNamedType) return bGiveNamedTypeInstance(variable, pContext, pError);
  if (!bHeldByValue(variable)) return true;
  CObjectSlot slot(variable.m_pStorage);
  if (slot.pInstance()) return true;
  // Value types of class variables hold the class description they name.
  auto* pClass = static_cast<CClassDescription*>(static_cast<CMemberScope*>(variable.m_type.pDescription()));
  if (!pClass) {
    SetVmError(pError, kErrNoDescription, variable.m_name.pszGet());
    return false;
  }
  if (!slot.bNew(pClass, false, variable.m_name.pszGet(), nullptr, nullptr, pContext, pError)) return false;
  // An instance of a class without a constructor has nothing left to run
  // before it is used: it is constructed as it is made. The instance knows
  // it too, for a delete of it that reaches it without the variable.
  if (pClass->m_pConstructor) {
    variable.m_nFlags &= ~kVarConstructed;
    slot.pInstance()->MarkNeverConstructed();
  } else {
    variable.m_nFlags |= kVarConstructed;
  }
  return true;
}

bool bReadyForConstruction(CVariable& variable, CExecContext* pContext, CXError* pError) noexcept {
  if (!bHeldByValue(variable)) return true;
  if (variable.m_nFlags & kVarConstructed) {
    variable.FreeVariableStorage(pContext);
    if (variable.bInitVariable(0, nullptr, pError) == 0 || !bGiveDeclaredInstance(variable, pContext, pError))
      return false;
  }
  return true;
}

void MarkConstructed(CVariable& variable) noexcept {
  if (!bHeldByValue(variable)) return;
  variable.m_nFlags |= kVarConstructed;
  if (CInstance* pInstance = CObjectSlot(variable.m_pStorage).pInstance()) pInstance->MarkConstructed();
}

void MarkStandIn(CVariable& variable) noexcept {
  if (bHeldByValue(variable)) variable.m_nFlags &= ~kVarConstructed;
}

void LetDeclaredInstanceGo(CVariable& variable) noexcept {
  if (!bHeldByValue(variable)) return;
  if (!(variable.m_nFlags & kVarConstructed))
    if (CInstance* pInstance = CObjectSlot(variable.m_pStorage).pInstance()) pInstance->MarkNeverConstructed();
  variable.m_nFlags &= ~kVarConstructed;
}

bool bInitVariableFromValues(CVariable& variable, const CStackEntry* pFirst, uint32_t n, CExecContext* pContext,
                             CXError* pError) noexcept {
  switch ((variable.m_type.nCode() & 0xfeff)) {
    case kVtDynamicArray:
      return bDimensionDeclaredArray(variable, pFirst, n, pContext, pError);
    case kVtFixedArray:
    case kVtStructure:
    case kVtDynamicStructure:
      return variable.bSetPropriete(ListView(pFirst, n), pContext, pError, 0);
    default:
      ReportCodeTooRecent(pError, kReasonInitFromValues);
      return false;
  }
}
