#include "vm/code/conversions/ObjectValues.h"

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "vm/types/state/StackEntry.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Slots of a handle answered with its reference; false when there is none.
bool bHandleSlot(CStackEntry* pOut, uint16_t nCode, void* pHandle) {
  if (!pHandle) return false;
  SetElementSlot(pOut, nCode, pHandle);
  return true;
}

// The object's own value asked for a kind, then given the code. A value
// holding something to release keeps its own code: under another code
// clearing the slot would not release it.
bool bValueAs(void* pObject, uint16_t nAskedKind, uint16_t nCode, CStackEntry* pSlot, CExecContext* pContext,
              CXError* pError) {
  CStackEntry value{};
  if (!ElementServices().bObjectValue(pObject, nAskedKind, &value, pContext, pError)) return false;
  const uint16_t nHeld = value.nKind();
  if (!bCodeOwnsResource(nHeld) && !pStackObjectKind(nHeld)) value.m_type.SetCode(nCode);
  pSlot->Clear(pContext);
  pSlot->Move(value);
  return true;
}

bool bConvertAs(void* pObject, uint16_t nCode, CStackEntry* pSlot, CExecContext* pContext, CXError* pError) {
  CStackEntry value{};
  if (!ElementServices().bConvertObject(pObject, nCode, &value, pContext, pError)) return false;
  pSlot->Clear(pContext);
  pSlot->Move(value);
  return true;
}

// The default member, when it is not an indexed one, in its form for the code.
int32_t nDefaultMemberValue(void* pObject, uint16_t nDestination, CStackEntry* pSlot, CExecContext* pContext,
                            CXError* pError) {
  IElementServices& services = ElementServices();
  bool bIndexed = false;
  void* pMember = services.pDefaultMember(pObject, &bIndexed);
  if (!pMember) return kElementNotConverted;
  CStackEntry value{};
  const int32_t nAnswer =
      bIndexed ? kElementNotConverted : nElementToValue(pMember, nDestination, &value, pError, pObject);
  services.Release(pMember);
  if (nAnswer == kElementConverted) {
    pSlot->Clear(pContext);
    pSlot->Move(value);
  }
  return nAnswer;
}

bool bObjectOfKind(void* pObject, int32_t nKind, int32_t nOtherKind) {
  const int32_t n = ElementServices().nObjectKind(pObject);
  return n == nKind || n == nOtherKind;
}

}  // namespace

int32_t nElementToValue(void* pElement, uint16_t nDeclared, CStackEntry* pOut, CXError* pError,
                        void* pNamed) noexcept {
  IElementServices& services = ElementServices();
  bool bDone = false;
  switch (nDeclared) {
    case 15: bDone = bHandleSlot(pOut, kSlotValueObject, services.pValueObject(pElement)); break;
    case 39: case 102: {
      CRefString text;
      bDone = services.bElementText(pElement, &text);
      if (bDone) pOut->SetString(text, kTypeString);
      break;
    }
    case 41: case 43: case 45:
      bDone = bHandleSlot(pOut, kSlotValueObjectOf, services.pFirstValueObject(pElement));
      break;
    case 42: case 44: case 46:
      bDone = bHandleSlot(pOut, kSlotValueObjectOfToo, services.pFirstValueObject(pElement));
      break;
    case 57: case 123: case 4153:
      services.AddRef(pElement);
      bDone = bHandleSlot(pOut, kSlotElement, pElement);
      break;
    case 66:
      bDone = bHandleSlot(pOut, kSlotElementValue, services.pElementValue66(pElement));
      if (!bDone) SetVmError(pError, kErrObjectWithoutValue, services.pszElementName(pNamed ? pNamed : pElement));
      break;
    default: return kElementNotConverted;
  }
  if (bDone) return kElementConverted;
  if (pError && !pError->bIsError()) ReportConversionFailure(pError, kSlotElement, nDeclared);
  return kElementFailed;
}

bool bObjectToValue(CExecContext* pContext, CStackEntry* pSlot, uint16_t nDestination, uint32_t nKindWord,
                    CXError* pError) noexcept {
  if (pSlot->nCode() != kSlotValueObject) return false;
  void* pObject = pSlot->pPointer();
  const int32_t nMember = nDefaultMemberValue(pObject, nDestination, pSlot, pContext, pError);
  if (nMember != kElementNotConverted) return nMember == kElementConverted;
  IElementServices& services = ElementServices();
  switch (nDestination) {
    case 34: bValueAs(pObject, 34, 34, pSlot, pContext, pError); break;
    case 39: case 101: case 102: case 114: case 120:
      bConvertAs(pObject, kTypeString, pSlot, pContext, pError);
      break;
    case 88: {
      // The plain value keeps its own code; the parameter takes any.
      CStackEntry value{};
      if (!services.bObjectValue(pObject, kSlotValueObject, &value, pContext, pError)) return false;
      pSlot->Clear(pContext);
      pSlot->Move(value);
      return true;
    }
    case 89:
      if (void* pValue = services.pNewOwnedValue(pObject)) {
        pSlot->Clear(pContext);
        SetElementSlot(pSlot, kSlotOwnedValue, pValue);
      }
      break;
    case 93: case 96: return bObjectOfKind(pObject, 1, 1);
    case 94: return bObjectOfKind(pObject, 1, 12);
    case 100: bValueAs(pObject, kSlotValueObject, 100, pSlot, pContext, pError); break;
    case 119: return true;
    case 124:
      if (void* pElement = services.pElementMember(pObject, nKindWord >> 16)) {
        pSlot->Clear(pContext);
        SetElementSlot(pSlot, kSlotElementMember, pElement);
      }
      break;
    default: bConvertAs(pObject, nDestination, pSlot, pContext, pError); break;
  }
  return pSlot->nKind() == nDestination;
}
