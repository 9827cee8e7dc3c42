// Indirections: the object a text names, searched by the kind the code
// gives (variable, element, data file, item, tab, or any of them), and the
// member path of an object given as a text.
#include <string>
#include <string_view>
#include <vector>

#include "common/errors/CXError.h"
#include "common/strings/CRefString.h"
#include "common/strings/TextOrEmpty.h"
#include "vm/interpreter/calls/CallsByNameContext.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/InstructionSupport.h"
#include "vm/interpreter/members/NameResolution.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/interpreter/members/RunTimeNames.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codeinstances/CodeInstanceHost.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

void SetNameError(CXError* pError, uint32_t nError, const std::u16string& name) noexcept {
  SetVmError(pError, nError, name.c_str());
}

// A global of a holder whose globals are all made, with one reference.
IVariable* pHeldGlobal(const CGlobalsOwner* pHolder, const std::u16string& name) noexcept {
  if (!pHolder || pHolder->nState != 2) return nullptr;
  CVariable* pVariable = pHolder->frame.pFind(name);
  if (pVariable) pVariable->AddRef();
  return pVariable;
}

// A variable of the running code (of the code an evaluation runs in the
// scope of, while one runs): its own local or a global of its context, with
// one reference; null when it has none of the name.
IVariable* pOwnVariable(CExecContext* pContext, const std::u16string& name, uint32_t nOptions) noexcept {
  CRunningCode* pCode = pScopeCode(pContext);
  CCodeInstance* pInstance = pCode ? pCode->m_pInstance : nullptr;
  if (CVariable* pLocal = pInstance ? pInstance->pVariableByName(name, nOptions & kSearchInstanceOption) : nullptr) {
    pLocal->AddRef();
    return pLocal;
  }
  return pHeldGlobal(pContext->m_pDefaultInstance, name);
}

// A global of the project's main code, seen from the code of another
// context (a window's); null when the main code has none of the name.
IVariable* pProjectGlobal(const CExecContext* pContext, const std::u16string& name) noexcept {
  IProjectObject* pProject = pProjectOf(pContext);
  CExecContext* pMain = pProject ? pProject->pMainContext() : nullptr;
  return pMain && pMain != pContext ? pHeldGlobal(&pMain->m_clDefaultInstance, name) : nullptr;
}

// The member of an object (the object's reference is given up); null when
// the object has none.
IVariable* pMemberOf(IVariable* pObject, const std::u16string& member, CExecContext* pContext) noexcept {
  CXError error;
  IVariable* pMember = pObject->pFindMember(member.c_str(), pContext, &error);
  pObject->Release();
  return pMember;
}

// The member names of a path "a.b.c"; false when a part is empty.
bool bSplitMemberPath(std::u16string_view path, std::vector<std::u16string>* pParts) noexcept {
  try {
    for (size_t nStart = 0;;) {
      const size_t nDot = path.find(u'.', nStart);
      const std::u16string_view part = path.substr(nStart, nDot == path.npos ? path.npos : nDot - nStart);
      if (part.empty()) return false;
      pParts->emplace_back(part);
      if (nDot == path.npos) return true;
      nStart = nDot + 1;
    }
  } catch (...) {
    return false;
  }
}

// The object a variable slot designates, with one more reference; null
// for any other slot.
IVariable* pSlotObject(const CStackEntry& slot) noexcept {
  if (slot.nKind() != kSlotVariable && slot.nKind() != kSlotVariableRef) return nullptr;
  IVariable* pObject = slot.Get<IVariable*>();
  if (pObject) pObject->AddRef();
  return pObject;
}

}  // namespace

int32_t CExecContext::nFindElementObject(const std::u16string& name, IVariable** ppObject) noexcept {
  *ppObject = nullptr;
  IEventElementServices* pElements = pElementServices();
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  if (!pElements || !pNames) return kNameLookupAbsent;
  void* pElement = nullptr;
  const int nAnswer = pElements->nFindElement(this, name.c_str(), &pElement);
  if (nAnswer != 0) return nAnswer == 2 ? kNameLookupFailed : kNameLookupAbsent;
  *ppObject = pNames->pElementObject(this, pElement, &m_clError);
  pElements->ReleaseElement(pElement);
  return *ppObject ? kNameLookupFound : kNameLookupFailed;
}

bool CExecContext::bFindVariable(const std::u16string& name, IVariable** ppObject, uint32_t nOptions) noexcept {
  *ppObject = nullptr;
  const size_t nLastDot = name.rfind(u'.');
  if (nLastDot == std::u16string::npos) {
    *ppObject = pOwnVariable(this, name, nOptions);
    if (!*ppObject) *ppObject = pProjectGlobal(this, name);
    return true;
  }
  // "a..b" and ".b" name nothing.
  if (nLastDot == 0 || name[nLastDot - 1] == u'.') return true;
  try {
    const std::u16string prefix = name.substr(0, nLastDot);
    const std::u16string member = name.substr(nLastDot + 1);
    // A global of the element the prefix names.
    if (CExecContext* pElementContext = this->pElementContext(prefix, nullptr)) {
      *ppObject = pHeldGlobal(pElementContext->m_pDefaultInstance, member);
      pElementContext->Release();
      return true;
    }
    IVariable* pVariable = nullptr;
    const size_t nPrefixDot = prefix.rfind(u'.');
    if (nPrefixDot != std::u16string::npos) {
      // "Window.variable.member": the variable of the window's context.
      CExecContext* pWindowContext = this->pElementContext(prefix.substr(0, nPrefixDot), nullptr);
      if (!pWindowContext) return true;
      const bool bFound = pWindowContext->bFindVariable(prefix.substr(nPrefixDot + 1), &pVariable, nOptions);
      if (!bFound) m_clError.CopyFrom(pWindowContext->m_clError);
      pWindowContext->Release();
      if (!bFound) return false;
    } else if (!bFindVariable(prefix, &pVariable, nOptions)) {
      return false;
    }
    if (pVariable) *ppObject = pMemberOf(pVariable, member, this);
    return true;
  } catch (...) {
    SetNameError(&m_clError, kErrNameNotResolved, name);
    return false;
  }
}

bool CExecContext::bResolveAny(const std::u16string& name, IVariable** ppObject, uint32_t nOptions) noexcept {
  *ppObject = nullptr;
  const size_t nFirstDot = name.find(u'.');
  const bool bOneDot = nFirstDot != std::u16string::npos && name.find(u'.', nFirstDot + 1) == std::u16string::npos;
  if (nFirstDot != std::u16string::npos && (nOptions & kSearchVariables)) {
    if (!bFindVariable(name, ppObject, nOptions)) return false;
    if (*ppObject) return true;
  }
  if (nFirstDot == std::u16string::npos) {
    // The code's own variables, its context's elements, then the globals
    // of the project's main code.
    if (nOptions & kSearchVariables) *ppObject = pOwnVariable(this, name, nOptions);
    if (*ppObject) return true;
    if ((nOptions & kSearchElements) && nFindElementObject(name, ppObject) == kNameLookupFailed) return false;
    if (*ppObject) return true;
    if (nOptions & kSearchVariables) *ppObject = pProjectGlobal(this, name);
    if (*ppObject) return true;
    if ((nOptions & kSearchDataFiles) && !bFindDataFile(name, -1, ppObject)) return false;
    if (*ppObject) return true;
  } else if (bOneDot) {
    std::u16string file, item;
    if (!bSplitFileItem(name, &file, &item, &m_clError)) return false;
    if ((nOptions & kSearchDataFiles) && !bFindItem(file, item, false, ppObject)) return false;
    if (*ppObject) return true;
    if ((nOptions & kSearchElements) && nFindElementObject(name, ppObject) == kNameLookupFailed) return false;
    if (*ppObject) return true;
    IRunTimeNameServices* pNames = pRunTimeNameServices();
    if ((nOptions & kSearchDataFiles) && !(nOptions & kSearchNoItemReference) && pNames &&
        pNames->nProjectNameKind(this, file.c_str()) == kProjectNameDataFile) {
      IDatabaseContext* pDatabase = pEnsureDatabaseContext(this, &m_clError);
      if (!pDatabase) return false;
      *ppObject = pNames->pNewItemReference(pDatabase, file.c_str(), item.c_str());
      return true;
    }
  } else if ((nOptions & kSearchElements) && nFindElementObject(name, ppObject) == kNameLookupFailed) {
    return false;
  }
  if (*ppObject) return true;
  if (nOptions & kSearchTabs) *ppObject = pFindTab(name);
  return true;
}

bool CExecContext::bResolveByKind(const std::u16string& name, IVariable** ppObject, int32_t nKind,
                                  bool bWarn) noexcept {
  (void)bWarn;  // the project's typeless-indirection warning is not kept by the project link yet
  *ppObject = nullptr;
  IRunTimeNameServices* pNames = pRunTimeNameServices();
  const auto external = [&](int32_t nExternalKind) {
    if (!*ppObject && pNames) *ppObject = pNames->pExternalObject(this, name.c_str(), nExternalKind);
  };
  switch (nKind) {
    case kIndirectAny:
      if (!bResolveAny(name, ppObject, kSearchEverything)) return false;
      external(kExternalForAny);
      return true;
    case kIndirectDataFile:
      return bFindDataFile(name, 0, ppObject);
    case kIndirectDatabaseName6:
      return bFindDataFile(name, 6, ppObject);
    case kIndirectDatabaseName2:
      return bFindDataFile(name, 2, ppObject);
    case kIndirectElementOrTab:
      if (nFindElementObject(name, ppObject) == kNameLookupFailed) return false;
      external(kExternalForElement);
      if (!*ppObject) *ppObject = pFindTab(name);
      return true;
    case kIndirectVariable:
      if (!bFindVariable(name, ppObject, kSearchVariableOnly)) return false;
      external(kExternalForVariable);
      return true;
    case kIndirectItem:
    case kIndirectItemReference: {
      std::u16string file, item;
      // A name without a point is no item: kind 6 fails, kind 10 finds nothing.
      if (!bSplitFileItem(name, &file, &item, &m_clError)) return nKind == kIndirectItemReference && !m_clError.bIsError();
      if (nKind == kIndirectItem) return bFindItem(file, item, false, ppObject);
      IDatabaseContext* pDatabase = pEnsureDatabaseContext(this, &m_clError);
      if (!pDatabase) return false;
      if (pNames) *ppObject = pNames->pNewItemReference(pDatabase, file.c_str(), item.c_str());
      return true;
    }
    default:
      if (nKind > kIndirectItemReference) return bResolveAny(name, ppObject, kSearchEverything);
      return nFindElementObject(name, ppObject) != kNameLookupFailed;
  }
}

IVariable* CExecContext::pMemberPathObject() noexcept {
  CRefString pathText;
  m_pStackTop[-1].nToRefString(&pathText, 0);
  const char16_t* path = pszOrEmpty(pathText.pszGet());
  IVariable* pObject = pSlotObject(m_pStackTop[-2]);
  PopN(2);
  if (!pObject) {
    SetVmError(&m_clError, kErrNameNotText);
    return nullptr;
  }
  std::vector<std::u16string> members;
  if (!bSplitMemberPath(path, &members)) {
    pObject->Release();
    SetVmError(&m_clError, kErrNameNotResolved, path);
    return nullptr;
  }
  for (const std::u16string& member : members) {
    IVariable* pMember = pObject->pFindMember(member.c_str(), this, &m_clError);
    pObject->Release();
    if (!(pObject = pMember)) break;
  }
  if (!pObject && !m_clError.bIsError()) SetVmError(&m_clError, kErrNameNotResolved, path);
  return pObject;
}

IVariable* CExecContext::pResolveIndirection() noexcept {
  if (nStackDepth() < 2) {
    SetVmError(&m_clError, kErrNameNotText);
    return nullptr;
  }
  if (bIsStringKind(m_pStackTop[-1].nKind())) return pMemberPathObject();
  int32_t nKind = 0;
  const bool bKind = bGetInt32At(0, &nKind);
  CStackEntry& nameSlot = m_pStackTop[-2];
  CRefString text;
  const bool bText = bKind && nameSlot.nDereference(0, this, &m_clError) != 0 && bIsStringKind(nameSlot.nKind()) &&
                     nameSlot.nToRefString(&text, 0) == 0;
  PopN(2);
  if (!bKind) return nullptr;
  if (!bText) {
    SetVmError(&m_clError, kErrNameNotText);
    return nullptr;
  }
  std::u16string name;
  try {
    name = pszOrEmpty(text.pszGet());
  } catch (...) {
    SetVmError(&m_clError, kErrNameNotResolved, u"");
    return nullptr;
  }
  if (name.empty()) {
    SetVmError(&m_clError, kErrEmptyName);
    return nullptr;
  }
  name.erase(name.find_last_not_of(u' ') + 1);
  IVariable* pObject = nullptr;
  if (nKind == kIndirectInvalid) {
    SetNameError(&m_clError, kErrNameNotResolved, name);
    return nullptr;
  }
  if (!bResolveByKind(name, &pObject, nKind, true)) {
    if (!m_clError.bIsError()) SetNameError(&m_clError, kErrNameNotResolved, name);
    return nullptr;
  }
  if (!pObject) SetNameError(&m_clError, kErrNameNotResolved, name);
  return pObject;
}
