#include "vm/native/elementpaths/ElementsByNumber.h"

#include <string>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/interpreter/elements/ElementLookups.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/code/conversions/ElementServices.h"
#include "vm/native/elementpaths/ControlLookup.h"
#include "vm/native/members/MemberAccess.h"
#include "vm/native/members/ObjectSlots.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr uint32_t kNoFieldObjectParameter = 1024;

std::u16string NumberText(int32_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// The element of the number (one reference); null with 1017 set.
void* pElementOfNumber(CExecContext* p, int32_t nElement) noexcept {
  if (void* pElement = ElementServices().pElementOfNumber(p, nElement)) return pElement;
  SetVmError(&p->m_clError, kErrNoVariableOfName, NumberText(nElement).c_str());
  return nullptr;
}

// The language object of the element of the number (one reference).
IVariable* pObjectOfNumber(CExecContext* p, int32_t nElement) noexcept {
  void* pElement = pElementOfNumber(p, nElement);
  if (!pElement) return nullptr;
  IVariable* pObject = pControlObject(p, pElement, &p->m_clError);
  ElementServices().Release(pElement);
  return pObject;
}

// The object a lookup found, or 1017 with the name when it found none.
IVariable* pFoundOrUnknown(CExecContext* p, int32_t nAnswer, IVariable* pObject, const char16_t* pszName) noexcept {
  if (pObject) return pObject;
  if (nAnswer != kNameLookupFailed) SetVmError(&p->m_clError, kErrNoVariableOfName, pszName);
  return nullptr;
}

IVariable* pObjectOfName(CExecContext* p, const char16_t* pszName) noexcept {
  const std::u16string_view name = pszName ? pszName : u"";
  if (name == u".") return pObjectOfNumber(p, kMainElementNumber);
  IVariable* pObject = nullptr;
  const int32_t nAnswer = nFindObjectByName(p, &pObject, pszName ? pszName : u"", name.empty());
  return pFoundOrUnknown(p, nAnswer, pObject, pszName ? pszName : u"");
}

// Reads the object (or its property of the selector) into the destination,
// or assigns the value to it; the object's reference is given back.
bool bReadOrAssign(CExecContext* p, IVariable* pObject, int32_t nSelector, CTypedValue* pDestination,
                   const CTypedValue* pValue) noexcept {
  if (!pObject) return false;
  IVariable* pTarget = pObject;
  if (nSelector != 0) {
    pTarget = pObject->pGetProperty(nSelector, &p->m_clError);
    pObject->Release();
    if (!pTarget) return false;
  }
  bool bDone = false;
  if (pValue)
    bDone = pTarget->bSetTypedValue(*pValue, p, &p->m_clError);
  else if (pDestination)
    bDone = pTarget->bGetTypedValue(pDestination, 0, p, &p->m_clError);
  pTarget->Release();
  return bDone;
}

bool bPushName(CExecContext* p, const char16_t* pszName) noexcept {
  CRefString text;
  if (text.nAssignWideZ(pszName) != 0 || p->nEnsureStackRoom(1) != 0) return false;
  (p->m_pStackTop++)->SetString(text, kTypeString);
  return p->bCheckStackEnd(&p->m_clError);
}

// The window whose fields the code reaches: the current one, else the
// main window (one reference).
void* pFieldWindow(CExecContext* p) noexcept {
  if (void* pWindow = p->m_pWindowElement) {
    ElementServices().AddRef(pWindow);
    return pWindow;
  }
  return pElementOfNumber(p, kMainElementNumber);
}

uint32_t nKindOf(void* pElement) noexcept {
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  return pNames ? pNames->nElementKind(pElement) : uint32_t(ElementServices().nElementKind(pElement));
}

}  // namespace

int32_t SelectWindowElement(CExecContext* pContext, int32_t nElement, const char16_t* pszMember) noexcept {
  IElementServices& services = ElementServices();
  void* pWindow = pElementOfNumber(pContext, nElement);
  if (!pWindow) return kSelectFailed;
  // The window stays open while the code reaches it: the context keeps it
  // without a reference of its own, as it keeps every current window.
  if (pszMember || nElement != kMainElementNumber) pContext->m_pWindowElement = pWindow;
  if (!pszMember) {
    services.Release(pWindow);
    return kSelectWindowOnly;
  }
  void* pControl = pFindControlByName(pContext, pszMember, pWindow);
  services.Release(pWindow);
  if (!pControl) {
    SetVmError(&pContext->m_clError, kErrNoVariableOfName, pszMember);
    return kSelectFailed;
  }
  IVariable* pObject = pControlObject(pContext, pControl, &pContext->m_clError);
  services.Release(pControl);
  return pObject && bPushOwnedObject(pContext, pObject) ? kSelectPushedControl : kSelectFailed;
}

bool AccessMemberOfElement(CExecContext* pContext, int32_t nElement, const char16_t* pszMember) noexcept {
  IVariable* pObject = pObjectOfNumber(pContext, nElement);
  if (!pObject) return false;
  const bool bDone = AccessMember(pContext, {kCodeObjectFirstElement, pObject}, pszMember ? pszMember : u"");
  pObject->Release();
  return bDone;
}

bool bAccessElementByName(CExecContext* pContext, CTypedValue* pDestination, const char16_t* pszName,
                          int32_t nSelector, const CTypedValue* pValue) noexcept {
  return bReadOrAssign(pContext, pObjectOfName(pContext, pszName), nSelector, pDestination, pValue);
}

bool bAccessElementByNumber(CExecContext* pContext, CTypedValue* pDestination, int32_t nElement,
                            const CTypedValue* pValue) noexcept {
  IVariable* pObject = nullptr;
  if (nElement >= 1 && nElement <= kLastProjectElementNumber) {
    pObject = pObjectOfNumber(pContext, nElement);
  } else {
    const std::u16string name = NumberText(nElement);
    pObject = pFoundOrUnknown(pContext, kNameLookupAbsent, static_cast<IVariable*>(pContext->pElementByName(name.c_str())),
                              name.c_str());
  }
  return bReadOrAssign(pContext, pObject, 0, pDestination, pValue);
}

bool PushElementByDescriptor(CExecContext* pContext, int32_t nElement, bool bNameOnly) noexcept {
  IElementServices& services = ElementServices();
  void* pElement = pElementOfNumber(pContext, nElement);
  if (!pElement) return false;
  bool bDone = false;
  if (bNameOnly) {
    bDone = bPushName(pContext, services.pszElementName(pElement));
  } else if (IVariable* pObject = pControlObject(pContext, pElement, &pContext->m_clError)) {
    bDone = bPushOwnedObject(pContext, pObject);
  }
  services.Release(pElement);
  return bDone;
}

IVariable* pCurrentFieldObject(CExecContext* pContext, int32_t nField) noexcept {
  IElementServices& services = ElementServices();
  void* pWindow = pFieldWindow(pContext);
  if (!pWindow) return nullptr;
  void* pField = services.pElementMember(pWindow, uint32_t(nField));
  services.Release(pWindow);
  if (!pField) {
    SetVmError(&pContext->m_clError, kErrNoVariableOfName, NumberText(nField).c_str());
    return nullptr;
  }
  const uint32_t nKind = nKindOf(pField);
  void* pHolder = nKind == 40 || nKind == 43 ? pField : services.pValueObject(pField);
  IVariable* pObject = nullptr;
  if (pHolder) {
    pObject = pControlObject(pContext, pHolder, &pContext->m_clError);
    if (pHolder != pField) services.Release(pHolder);
  } else {
    SetVmError(&pContext->m_clError, kErrNoParentField, kNoFieldObjectParameter);
    pContext->m_clError.AddFormattedText(u"Champ : %d", int(nKind));
  }
  services.Release(pField);
  return pObject;
}
