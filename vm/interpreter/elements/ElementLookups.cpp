// The windows and controls a context finds by name, through the services
// of the part that owns them (none installed: no element has a name).
#include "vm/interpreter/elements/ElementLookups.h"

#include <string>

#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/errors/ReferenceErrors.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

// Answers of nCodeInstanceOfElement.
enum : int32_t { kInstanceFound = 0, kInstanceNoElement = 1, kInstanceNone = 2 };

// The element of a name, with one reference (null when none); kNameLookup*.
int32_t nFindElementByName(CExecContext* p, const std::u16string& name, void** ppElement) noexcept {
  *ppElement = nullptr;
  IEventElementServices* pElements = pElementServices();
  if (!pElements) return kNameLookupAbsent;
  const int nAnswer = pElements->nFindElement(p, name.c_str(), ppElement);
  if (nAnswer == 0 && *ppElement) return kNameLookupFound;
  *ppElement = nullptr;
  return nAnswer == 2 ? kNameLookupFailed : kNameLookupAbsent;
}

std::u16string WithoutTrailingBlanks(const char16_t* pszName) {
  std::u16string name = pszName ? pszName : u"";
  name.erase(name.find_last_not_of(u' ') + 1);
  return name;
}

// The project's element of a name, else its outside library's object of
// that name, with one reference; kNameLookup*.
int32_t nFindProjectElement(CExecContext* p, IVariable** ppObject, const char16_t* pszName) noexcept {
  const int32_t nFound = nFindObjectByName(p, ppObject, pszName, false);
  if (nFound != kNameLookupAbsent || !pszName) return nFound;
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  *ppObject = pNames ? pNames->pExternalObject(p, pszName, kExternalForElement) : nullptr;
  return *ppObject ? kNameLookupFound : kNameLookupAbsent;
}

}  // namespace

int32_t nFindObjectByName(CExecContext* p, IVariable** ppObject, const char16_t* pszName, bool bUseWindow) noexcept {
  *ppObject = nullptr;
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (!pNames) return kNameLookupAbsent;
  try {
    const std::u16string name = WithoutTrailingBlanks(pszName);
    if (name.empty()) {
      if (!bUseWindow || !p->m_pWindowElement) return kNameLookupAbsent;
      *ppObject = pNames->pElementObject(p, p->m_pWindowElement, &p->m_clError);
      return *ppObject ? kNameLookupFound : kNameLookupFailed;
    }
    if (!p->bResolveByKind(name, ppObject, kIndirectElement, false)) return kNameLookupFailed;
    return *ppObject ? kNameLookupFound : kNameLookupAbsent;
  } catch (...) {
    // No memory for the name.
    SetVmError(&p->m_clError, kErrNameNotResolved, pszName ? pszName : u"");
    return kNameLookupFailed;
  }
}

int32_t nFindLibraryElement(CExecContext* p, const CCodeStore* pLibrary, IVariable** ppObject,
                            const char16_t* pszName) noexcept {
  *ppObject = nullptr;
  if (pLibrary == p->m_pCodeStore) return nFindProjectElement(p, ppObject, pszName);
  IEventElementServices* pElements = pElementServices();
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (!pElements || !pNames) return kNameLookupAbsent;
  void* pElement = nullptr;
  int nAnswer = 2;
  try {
    nAnswer = pElements->nFindLibraryElement(p, pLibrary, WithoutTrailingBlanks(pszName).c_str(), &pElement);
  } catch (...) {
    // No memory for the name.
    SetVmError(&p->m_clError, kErrNameNotResolved, pszName ? pszName : u"");
  }
  if (nAnswer != 0 || !pElement) return nAnswer == 2 ? kNameLookupFailed : kNameLookupAbsent;
  *ppObject = pNames->pElementObject(p, pElement, &p->m_clError);
  pElements->ReleaseElement(pElement);
  return *ppObject ? kNameLookupFound : kNameLookupFailed;
}

void* CExecContext::pElementByName(const char16_t* pszName) noexcept {
  IVariable* pObject = nullptr;
  nFindProjectElement(this, &pObject, pszName);
  return pObject;
}

int32_t CExecContext::nElementOperation(const char16_t* pszName, uint32_t, uintptr_t nArgument,
                                        CXError* pError) noexcept {
  IVariable* pObject = nullptr;
  bool bResolved = false;
  try {
    bResolved = bResolveByKind(pszName ? pszName : u"", &pObject, kIndirectAny, false);
  } catch (...) {
    SetVmError(&m_clError, kErrNameNotResolved, pszName ? pszName : u"");
  }
  if (bResolved && !pObject) SetVmError(&m_clError, kErrNameNotResolved, pszName ? pszName : u"");
  CXError* pTarget = pError ? pError : &m_clError;
  if (!pObject) {
    if (pTarget != &m_clError) pTarget->CopyFrom(m_clError);
    return 0;
  }
  // The element writes its value into the typed value the argument points to.
  const bool bDone = pObject->bGetTypedValue(reinterpret_cast<CTypedValue*>(nArgument), 0, this, pTarget);
  pObject->Release();
  return bDone ? 1 : 0;
}

int32_t CExecContext::nCodeInstanceOfElement(void** ppInstance, const char16_t* pszName, uint32_t) noexcept {
  *ppInstance = nullptr;
  void* pElement = nullptr;
  int32_t nFound = kNameLookupAbsent;
  try {
    nFound = nFindElementByName(this, WithoutTrailingBlanks(pszName), &pElement);
  } catch (...) {
    return kInstanceNoElement;
  }
  if (nFound != kNameLookupFound) return kInstanceNoElement;
  IEventElementServices* pElements = pElementServices();
  // The element's code instance is the holder of its globals in its
  // context, which lives as long as the element.
  CExecContext* pContext = pElements->pElementContext(pElement, 0);
  pElements->ReleaseElement(pElement);
  if (!pContext) return kInstanceNone;
  CGlobalsOwner* pHolder = pContext->m_pDefaultInstance;
  const bool bMade = pHolder && pHolder->nState == 2;
  pContext->Release();
  if (!bMade) return kInstanceNone;
  *ppInstance = pHolder;
  return kInstanceFound;
}

bool CExecContext::bPushElementRef(const char16_t* pszName, uint8_t nMode) noexcept {
  IVariable* pObject = nullptr;
  if (nMode == 3)
    pObject = pContainerWindowObject();
  else if (nFindObjectByName(this, &pObject, pszName, false) == kNameLookupFailed)
    return false;
  if (!pObject) {
    if (m_pIteration)
      SetVmError(&m_clError, kErrNameInComponentCall, pszName ? pszName : u"");
    else
      SetVmError(&m_clError, kErrNoVariableOfName, pszName ? pszName : u"");
    return false;
  }
  // The slot takes the lookup's reference.
  (m_pStackTop++)->SetRaw(kSlotValueObject, &pObject, sizeof pObject, 1);
  return true;
}
