// The search of a procedure by the forms the language writes: Name,
// Owner.Name, Library.Owner.Name, :Name and ::Name on the current object,
// Class::Name; a plain name is tried under the owners of the running code
// first. A plain name found is kept in the running code element's cache
// (and the context's), a method in the context's method cache.
#include "vm/interpreter/procedures/ProcedureSearch.h"

#include <functional>

#include "common/text/NameKey.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeEntriesGone.h"
#include "vm/code/codestore/CodeEntry.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/containers/LibraryContainer.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"
#include "vm/types/variablemodel/VariableErrors.h"

namespace {

constexpr char16_t kKeySeparator = u'\x1f';
// Names built at run time could grow the cache without end: past this many
// it starts again.
constexpr size_t kMaxCachedNames = 4096;

std::u16string Folded(const std::u16string& text) {
  CNameKey key;
  key.source = text.c_str();
  UpdateNameKey(key);
  return key.key;
}

// The object of a self value that methods may run on: a class instance
// neither destroyed nor a placeholder.
CInstance* pUsableObject(const SObjectHolder& self) noexcept {
  if (self.nKind != kHolderClassInstance || !self.pObject) return nullptr;
  auto* pInstance = static_cast<CInstance*>(self.pObject);
  return (pInstance->nFlags() & (kInstanceDestroyed | kInstancePlaceholder)) ? nullptr : pInstance;
}

CClassDescription* pClassOf(const SObjectHolder& self) noexcept {
  return self.nKind == kHolderClassInstance && self.pObject ? static_cast<CInstance*>(self.pObject)->pDescription()
                                                           : nullptr;
}

// The code of the method: number nCodeId of its class's code element.
CCodeEntry* pMethodCode(CCodeStore* pStore, const CClassDescription* pClass, const CMethodEntry& method) noexcept {
  if (!pStore || !pClass || pClass->m_nCodeId == ~uint64_t(0)) return nullptr;
  return pStore->pFindEntry(uint32_t(pClass->m_nCodeId), uint32_t(pClass->m_nCodeId >> 32),
                            uint32_t(method.nCodeId));
}

// The method of the name in the class or its bases, with the class that
// declares it.
const CMethodEntry* pFindMethod(CClassDescription* pClass, const std::u16string& name,
                                CClassDescription** ppDeclaring) noexcept {
  CNameKey key;
  try {
    key.source = name.c_str();
    UpdateNameKey(key);
  } catch (...) {
    return nullptr;
  }
  CMemberScope* pDeclaring = nullptr;
  uint32_t nOffset = 0;
  const CMethodEntry* pMethod = pClass->pFindMethodDeep(key.key, &pDeclaring, &nOffset);
  *ppDeclaring = static_cast<CClassDescription*>(pDeclaring);
  return pMethod;
}

// The class of a name: the running call's own object's class when it has
// that name, else the class the running code's types know by it.
CClassDescription* pClassNamed(CExecContext* p, const std::u16string& name) noexcept {
  const SObjectHolder* pSelf = p->pRunningSelf();
  CClassDescription* pOwn = pSelf ? pClassOf(*pSelf) : nullptr;
  if (pOwn && (bSameText(pOwn->Name().c_str(), name.c_str()) || bSameText(pOwn->FullName().c_str(), name.c_str())))
    return pOwn;
  CCodeInstance* pInstance = p->m_pCodeInstance ? p->m_pCodeInstance->m_pInstance : nullptr;
  IValueTypeContext* pTypes = pInstance ? pInstance->pTypeContext() : pDefaultTypeContext();
  IValueTypeDescription* pFound = pTypes ? pTypes->pFindClass(name.c_str()) : nullptr;
  return static_cast<CClassDescription*>(static_cast<CMemberScope*>(pFound));
}

void SetIds(CProcedureNameCache::SFound& found, const CCodeEntry& entry) noexcept {
  found.anIds[0] = entry.nObjectLow;
  found.anIds[1] = entry.nObjectHigh;
  found.anIds[2] = entry.nCodeId;
}

}  // namespace

std::u16string ProcedureCacheKey(const std::u16string& owner, const std::u16string& name,
                                 int32_t nMethodMode) noexcept {
  try {
    std::u16string key = Folded(owner);
    key += kKeySeparator;
    key += Folded(name);
    if (nMethodMode != kMethodPlain) key += char16_t(u'0' + nMethodMode);
    return key;
  } catch (...) {
    return {};
  }
}

size_t CProcedureNameCache::SKeyHash::operator()(const std::pair<CCodeStore*, std::u16string>& key) const noexcept {
  return std::hash<std::u16string>()(key.second) ^ std::hash<CCodeStore*>()(key.first);
}

const CProcedureNameCache::SFound* CProcedureNameCache::pFind(CCodeStore* pScope, const std::u16string& key) noexcept {
  if (!pScope || key.empty()) return nullptr;
  try {
    const auto it = m_found.find({pScope, key});
    if (it == m_found.end()) return nullptr;
    const SFound& found = it->second;
    if (pScope->pFindEntry(found.anIds[0], found.anIds[1], found.anIds[2]) != found.pEntry) {
      m_found.erase(it);
      return nullptr;
    }
    ++m_nHits;
    return &found;
  } catch (...) {
    return nullptr;
  }
}

void CProcedureNameCache::Add(CCodeStore* pScope, const std::u16string& key, const SFound& found) noexcept {
  if (!pScope || key.empty()) return;
  try {
    if (m_found.size() >= kMaxCachedNames) m_found.clear();
    m_found[{pScope, key}] = found;
  } catch (...) {
    // A name not kept is searched again next time.
  }
}

uint32_t nNameResolutionStamp() noexcept { return nCodeEntriesGone() + nCodeNameChanges(); }

CCodeStore* CExecContext::pScopeFor(int32_t nScopeKind) noexcept {
  (void)nScopeKind;
  // The project's store serves every kind: the machine keeps no secondary
  // scope of its own.
  return m_pResolveScope ? m_pResolveScope : m_pCodeStore;
}

CCodeEntry* CExecContext::pFindInScope(SProcedureLookup& lookup) noexcept {
  CCodeStore* pScope = pScopeFor(lookup.nScopeKind);
  CCodeEntry* pFound = pScope ? pScope->pFindByName(lookup.name, lookup.owner) : nullptr;
  if (pFound) {
    lookup.pFound = pFound;
    lookup.pScope = pScope;
    lookup.bInLibrary = false;
  }
  return pFound;
}

namespace {

// The cache's answer, when it found the name in the scope searched now.
bool bCachedIn(CNameCache& cache, SNameRequest& request, const CCodeStore* pScope) noexcept {
  return cache.bLookup(request) && request.foundLibrary == pScope;
}

}  // namespace

CNameCache* CExecContext::pCodeElementNames() noexcept {
  CCodeModule* pModule = m_pCodeInstance && m_pCodeInstance->m_pBlock ? m_pCodeInstance->m_pBlock->pModule : nullptr;
  return pModule ? pModule->pResolvedNames() : nullptr;
}

bool CExecContext::bFindWithCache(SProcedureLookup& lookup, CXError* pError) noexcept {
  CCodeStore* pScope = pScopeFor(lookup.nScopeKind);
  SNameRequest request;
  try {
    request.name = lookup.name;
    request.owner = lookup.owner;
  } catch (...) {
    SetVmError(pError, kErrNoMemory, uint32_t(sizeof(SNameRequest)));
    return false;
  }
  request.scope = uint32_t(lookup.nScopeKind);
  request.nCodeStamp = nNameResolutionStamp();
  CNameCache* pElementNames = pCodeElementNames();
  if ((pElementNames && bCachedIn(*pElementNames, request, pScope)) || bCachedIn(m_ResolvedNames, request, pScope)) {
    lookup.pFound = static_cast<CCodeEntry*>(const_cast<void*>(request.foundItem));
    lookup.pScope = pScope;
    return true;
  }
  CCodeEntry* pFound = pFindInScope(lookup);
  if (!pFound) {
    SetVmError(pError, kErrProcedureNotFound, lookup.name.c_str());
    return false;
  }
  request.foundItem = pFound;
  request.foundLibrary = pScope;
  if (pElementNames) pElementNames->Remember(request);
  // Code that runs outside any code element has only the context's cache.
  if (!pElementNames || (InterpreterHooks().nOptionWord & kOptionShareResolvedNames)) m_ResolvedNames.Remember(request);
  return true;
}

bool CExecContext::bFindClassMember(SProcedureLookup& lookup, CXError* pError) noexcept {
  CCodeStore* pScope = pScopeFor(lookup.nScopeKind);
  CClassDescription* pObjectClass = lookup.nMethodMode != kMethodClassLevel ? pClassOf(lookup.self) : nullptr;
  CClassDescription* pClass = pObjectClass ? pObjectClass : pClassNamed(this, lookup.owner);
  const std::u16string key =
      pClass ? ProcedureCacheKey(pClass->FullName(), lookup.name, pObjectClass ? kMethodOnCurrentObject : kMethodClassLevel)
             : std::u16string();
  CProcedureNameCache::SFound found;
  if (const CProcedureNameCache::SFound* pHit = m_NameCache.pFind(pScope, key)) {
    found = *pHit;
  } else {
    CClassDescription* pDeclaring = nullptr;
    const CMethodEntry* pMethod = pClass ? pFindMethod(pClass, lookup.name, &pDeclaring) : nullptr;
    if (!pMethod) {
      SetVmError(pError, kErrMethodNotFound, lookup.name.c_str(), lookup.owner.c_str());
      return false;
    }
    found.pEntry = pMethodCode(pScope, pDeclaring, *pMethod);
    if (!found.pEntry) {
      SetVmError(pError, kErrMethodWithoutCode, lookup.owner.c_str());
      return false;
    }
    found.bClassLevel = pMethod->bStatic();
    SetIds(found, *found.pEntry);
    m_NameCache.Add(pScope, key, found);
  }
  // A method reached through the object's own class applies to it as it is.
  if (!pObjectClass) {
    if (found.bClassLevel) {
      if (lookup.nMethodMode == kMethodOnCurrentObject) {
        SetVmError(pError, kErrClassMethodOnObject, lookup.name.c_str(), lookup.owner.c_str());
        return false;
      }
      if (lookup.nMethodMode == kMethodPlain) lookup.self = SObjectHolder{};
    } else if (lookup.nMethodMode == kMethodClassLevel) {
      SetVmError(pError, kErrWrongClassCallForm, lookup.name.c_str(), lookup.owner.c_str());
      return false;
    } else if (!pUsableObject(lookup.self)) {
      SetVmError(pError, kErrObjectMethodWithoutObject, lookup.name.c_str());
      return false;
    }
  }
  lookup.pFound = found.pEntry;
  lookup.pScope = pScope;
  return true;
}

bool CExecContext::bFindColonName(SProcedureLookup& lookup, size_t nColon, CXError* pError) noexcept {
  const std::u16string name = lookup.name;
  const bool bDouble = nColon + 1 < name.size() && name[nColon + 1] == u':';
  const std::u16string member = name.substr(nColon + (bDouble ? 2 : 1));
  if (nColon == 0) {
    const SObjectHolder* pSelf = pRunningSelf();
    CClassDescription* pClass = pSelf ? pClassOf(*pSelf) : nullptr;
    if (!pClass) {
      SetVmError(pError, kErrNoCurrentObjectForColon, member.c_str());
      return false;
    }
    lookup.owner = pClass->Name();
    if (!bDouble) lookup.self = *pSelf;
    lookup.nMethodMode = bDouble ? kMethodClassLevel : kMethodOnCurrentObject;
  } else {
    lookup.owner = name.substr(0, nColon);
    if (!bDouble) {
      SetVmError(pError, kErrWrongClassCallForm, member.c_str(), lookup.owner.c_str());
      return false;
    }
    lookup.nMethodMode = kMethodClassLevel;
  }
  lookup.name = member;
  return bFindClassMember(lookup, pError);
}

bool CExecContext::bFindProcedure(SProcedureLookup& lookup, CXError* pError) noexcept {
  if (lookup.name.empty()) {
    SetVmError(pError, kErrProcedureNotFound, u"");
    return false;
  }
  const std::u16string savedName = lookup.name;
  const std::u16string savedOwner = lookup.owner;
  const int32_t nSavedKind = lookup.nScopeKind;
  bool bFound = false;
  try {
    const size_t nDot = lookup.name.rfind(u'.');
    const size_t nColon = lookup.name.find(u':');
    if (nDot != std::u16string::npos) {
      // Owner.Name, or Library.Owner.Name: the owner is the dotted path.
      lookup.owner = lookup.name.substr(0, nDot);
      lookup.name = lookup.name.substr(nDot + 1);
      bFound = bFindWithCache(lookup, pError);
    } else if (nColon != std::u16string::npos) {
      bFound = bFindColonName(lookup, nColon, pError);
    } else if (lookup.owner.empty() && !pRunningSelf()) {
      bFound = bFindUnderRunningOwners(lookup, pError);
    } else {
      bFound = bFindWithCache(lookup, pError);
    }
  } catch (...) {
    SetVmError(pError, kErrNoMemory, uint32_t(sizeof(SProcedureLookup)));
  }
  const CCodeEntry* pFound = lookup.pFound;
  const CCodeStore* pScope = lookup.pScope;
  const SObjectHolder self = lookup.self;
  lookup.name = savedName;
  lookup.owner = savedOwner;
  lookup.nScopeKind = nSavedKind;
  lookup.pFound = bFound ? const_cast<CCodeEntry*>(pFound) : nullptr;
  lookup.pScope = bFound ? const_cast<CCodeStore*>(pScope) : nullptr;
  lookup.self = self;
  return bFound;
}

bool CExecContext::bFindUnderRunningOwners(SProcedureLookup& lookup, CXError* pError) {
  // The owner of the running code first, then no owner at all.
  const std::u16string codeOwner =
      m_pCodeInstance && m_pCodeInstance->m_pBlock ? m_pCodeInstance->m_pBlock->elementName : std::u16string();
  if (!codeOwner.empty()) {
    lookup.owner = codeOwner;
    if (bFindWithCache(lookup, nullptr)) return true;
  }
  lookup.owner.clear();
  return bFindWithCache(lookup, pError);
}
