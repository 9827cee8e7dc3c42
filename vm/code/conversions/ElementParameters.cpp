#include "vm/code/conversions/ElementParameters.h"

#include <string_view>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/code/conversions/ElementNames.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/code/conversions/ObjectValues.h"
#include "vm/code/conversions/OperandConversions.h"
#include "vm/code/conversions/ParameterConversions.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/ConversionFailure.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// The machine's error for a name that designates no variable.
constexpr uint32_t kErrNoVariableOfName = 1017;

// The element a slot designates. kPrepareReady with *ppElement (one
// reference); kPrepareGoOn when the slot is no text to resolve;
// kPrepareFailed (error set); with bNullable a short text naming nothing
// gives kPrepareReady with no element.
int nElementOfSlot(CExecContext* pContext, const CStackEntry& slot, uint16_t nDeclared, bool bNullable,
                   void** ppElement, CXError* pError) {
  *ppElement = nullptr;
  if (slot.nKind() == kSlotVariableRef) {
    if (slot.bGetElementObject(ppElement)) return kPrepareReady;
    ReportConversionFailure(pError, slot.nCode(), nDeclared);
    return kPrepareFailed;
  }
  if (!bIsStringSlotCode(slot.nKind())) return kPrepareGoOn;
  CRefString text;
  if (slot.nToRefString(&text, 0) != 0) {
    ReportConversionFailure(pError, slot.nCode(), nDeclared);
    return kPrepareFailed;
  }
  const std::u16string_view name(text.pszGet(), text.nWideLength());
  if (nResolveElementOrVariable(pContext, ppElement, name, nDeclared == 4153) == kNameFound) return kPrepareReady;
  if (bNullable && name.size() <= 1) return kPrepareReady;
  SetVmError(pError, kErrNoVariableOfName, text.pszGet());
  return kPrepareFailed;
}

// The slot becomes the element's form for the declared code.
int nTakeElement(CExecContext* pContext, CStackEntry* pSlot, void* pElement, uint16_t nDeclared, CXError* pError) {
  CStackEntry value{};
  const int32_t nAnswer = nElementToValue(pElement, nDeclared, &value, pError);
  ElementServices().Release(pElement);
  if (nAnswer != kElementConverted) return kPrepareFailed;
  pSlot->Clear(pContext);
  pSlot->Move(value);
  return kPrepareReady;
}

// The null element: type 8 with the Null bit, holding 0, not owned.
int nNullElement(CExecContext* pContext, CStackEntry* pSlot) {
  pSlot->Clear(pContext);
  pSlot->SetInt32(0);
  pSlot->m_type.SetCode(kTypeInt32 | kTypeNullBit);
  return kPrepareReady;
}

// 123: a text as above; any other slot is an identity number (0 the null element).
int nAdaptToNullableElement(CExecContext* pContext, CStackEntry* pSlot, CXError* pError) {
  void* pElement = nullptr;
  const int nAnswer = nElementOfSlot(pContext, *pSlot, 123, true, &pElement, pError);
  if (nAnswer == kPrepareFailed) return nAnswer;
  if (nAnswer == kPrepareReady)
    return pElement ? nTakeElement(pContext, pSlot, pElement, 123, pError) : nNullElement(pContext, pSlot);
  CStackEntry number{};
  if (!bConvertSlotToCode(*pSlot, &number, kTypeInt32, 0, nullptr, pContext, pError)) return kPrepareFailed;
  const int32_t n = number.Get<int32_t>();
  if (n == 0) return nNullElement(pContext, pSlot);
  pElement = ElementServices().pElementOfNumber(pContext, n);
  return pElement ? nTakeElement(pContext, pSlot, pElement, 123, pError) : kPrepareGoOn;
}

// The member of a usable class instance: the named item of that number in
// its class (or the class's bases). Null when there is none (error set).
void* pInstanceMember(const CStackEntry& slot, uint32_t nMember, CXError* pError) {
  CInstance* pInstance = pEntryInstance(slot);
  if (CInstance::nCheckValid(pInstance, 0, nullptr, pError) != kInstanceUsable) return nullptr;
  CClassDescription* pClass = pInstance->pDescription();
  uint8_t nAccess = 0;
  CNamedItemEntry* pItem = pClass ? pClass->pFindNamedItemByNumber(nMember, &nAccess) : nullptr;
  void* pFound = pItem ? ElementServices().pInstanceMember(pInstance, pItem) : nullptr;
  if (!pFound) ReportConversionFailure(pError, slot.nCode(), kSlotElementMember, kFailureNoInstanceMember);
  return pFound;
}

// 124: the member of the number in the kind word's upper half.
int nAdaptToMember(CExecContext* pContext, CStackEntry* pSlot, uint32_t nKindWord, CXError* pError) {
  IElementServices& services = ElementServices();
  const uint32_t nMember = nKindWord >> 16;
  void* pMember = nullptr;
  if (pSlot->nKind() == kVtNamedType) {
    pMember = pInstanceMember(*pSlot, nMember, pError);
    if (!pMember) return kPrepareFailed;
  } else if (pSlot->nKind() == kSlotVariableRef) {
    void* pObject = nullptr;
    if (!services.bHolderObject(*pSlot, &pObject)) {
      ReportConversionFailure(pError, pSlot->nCode(), kSlotElementMember);
      return kPrepareFailed;
    }
    pMember = services.pHolderMember(*pSlot, nMember);
    if (!pMember) {
      ReportConversionFailure(pError, pSlot->nCode(), kSlotElementMember, kFailureNoHolderMember);
      return kPrepareFailed;
    }
  } else {
    void* pElement = nullptr;
    const int nAnswer = nElementOfSlot(pContext, *pSlot, kSlotElementMember, false, &pElement, pError);
    if (nAnswer != kPrepareReady) return nAnswer;
    pMember = services.pElementMember(pElement, nMember);
    services.Release(pElement);
    if (!pMember) {
      ReportConversionFailure(pError, pSlot->nCode(), kSlotElementMember, kFailureNoElementMember);
      return kPrepareFailed;
    }
  }
  pSlot->Clear(pContext);
  SetElementSlot(pSlot, kSlotElementMember, pMember);
  return kPrepareReady;
}

}  // namespace

bool bIsElementParameter(uint16_t nDeclared) noexcept {
  return nDeclared == 15 || (nDeclared >= 41 && nDeclared <= 46) || nDeclared == 57 || nDeclared == 66 ||
         nDeclared == 4153 || nDeclared == 123 || nDeclared == 124;
}

int nAdaptToElementParameter(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDeclared, uint32_t nKindWord,
                             CXError* pError) noexcept {
  if (nDeclared == 123) return nAdaptToNullableElement(pContext, pSlot, pError);
  if (nDeclared == 124) return nAdaptToMember(pContext, pSlot, nKindWord, pError);
  void* pElement = nullptr;
  const int nAnswer = nElementOfSlot(pContext, *pSlot, nDeclared, false, &pElement, pError);
  return nAnswer == kPrepareReady ? nTakeElement(pContext, pSlot, pElement, nDeclared, pError) : nAnswer;
}
