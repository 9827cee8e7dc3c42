/*
 * Finds what a text name stands for while code runs: a value, a variable, or just whether the name
 * exists. Value searches normalise the name, ask the name scopes, then the objects known by name,
 * and last the host's compiler or evaluator, with at most one retry under another form of the
 * name. The search for a variable takes its own path through scopes, prefixes, the frame and the
 * owner's globals. Exceptions end in these methods as a plain "not found", because their callers
 * expect none.
 */
#include "vm/code/codeinstances/NameResolution.h"

#include "vm/types/state/StackEntry.h"
#include "vm/code/codeinstances/CodeInstance.h"
#include "vm/types/dictionary/FoldedName.h"
#include "vm/types/variablemodel/Variable.h"

namespace {
// Search flags of objects looked up by name.
constexpr uint32_t kObjectSearchFlags = 320;

// An empty name matches nothing, so the unset names of a scope record cannot answer an empty
// request.
bool bSameName(const std::u16string& a, const std::u16string& b) noexcept {
  return !a.empty() && bSameFoldedName(a.c_str(), b.c_str());
}

// The prefix of the text that names an object, or 0.
size_t nObjectPrefix(const std::u16string& text) {
  for (const char16_t* pszPrefix : {u"objet:", u"object:"}) {
    const size_t n = std::char_traits<char16_t>::length(pszPrefix);
    if (text.size() >= n && bSameFoldedName(text.substr(0, n).c_str(), pszPrefix)) return n;
  }
  return 0;
}
}  // namespace

// For example, object:"A"b gives :"A"b as the quoted form and :Ab as the unquoted one.
SSearchForm NormalizeObjectName(const std::u16string& text) {
  SSearchForm form;
  const size_t nPrefix = nObjectPrefix(text);
  form.quoted = nPrefix ? u":" + text.substr(nPrefix) : text;
  for (char16_t c : form.quoted)
    if (c != u'"') form.unquoted += c;
  return form;
}

// The first and second names give plain integers and need no instance. Without an instance the
// third name is skipped, and the getter is asked for a member with a null context and error. A
// third name that matches settles the search: when its read fails, no member of that name is
// tried.
bool bLookupInScope(const SNameScope& scope, const std::u16string& name, CCodeInstance* pInstance,
                    CStackEntry* pResult) noexcept {
  if (bSameName(scope.firstName, name)) {
    pResult->SetInt32(scope.nFirst);
    return true;
  }
  if (bSameName(scope.secondName, name)) {
    pResult->SetInt32(scope.nSecond);
    return true;
  }
  CExecContext* pContext = pInstance ? pInstance->pHost()->pContext() : nullptr;
  CXError* pError = pInstance ? pInstance->pHost()->pError() : nullptr;
  if (pInstance && bSameName(scope.thirdName, name)) {
    // 0xFFFF means that no parameter is behind the third name, so its value comes from the getter.
    if (scope.nParameterIndex != 0xFFFF) {
      CVariable* pItem = pInstance->Frame().pNamed(scope.nParameterIndex);
      return pItem && pItem->bGetPropriete(pResult, pContext, pError, 0);
    }
    return scope.pGetter && scope.pGetter->bRead(pResult, pContext, pError);
  }
  return scope.pGetter && scope.pGetter->bMember(name, pResult, pContext, pError);
}

// The second name has no variable, and the first has one only when the record carries a global.
// The instance must not be null when the record has a parameter index.
CVariable* pScopeVariable(const SNameScope& scope, const std::u16string& name, CCodeInstance* pInstance) noexcept {
  if (bSameName(scope.thirdName, name)) {
    if (scope.nParameterIndex != 0xFFFF) return pInstance->Frame().pNamed(scope.nParameterIndex);
    return scope.pGetter ? scope.pGetter->pVariable() : nullptr;
  }
  if (bSameName(scope.firstName, name)) return scope.pGlobal;
  return nullptr;
}

// With another instance given, only one of its records is asked: its last saved one, or the
// current record when it saved none. This instance's own saved records follow, oldest first; of
// three, indexes 0 and 1 are read.
bool CCodeInstance::bLookupInScopes(CCodeInstance* pOther, const std::u16string& name, CStackEntry* pResult) noexcept {
  const SNameScope* pCurrent = m_pHost->pCurrentScope();
  if (pOther) {
    const SNameScope* pFirst = pOther->savedScopes.empty() ? pCurrent : &pOther->savedScopes.back();
    if (pFirst && bLookupInScope(*pFirst, name, pOther, pResult)) return true;
  } else if (!savedScopes.empty() && pCurrent && bLookupInScope(*pCurrent, name, this, pResult)) {
    return true;
  }
  // The last saved state is the one the current record replaced.
  for (size_t i = 0; i + 1 < savedScopes.size(); ++i)
    if (bLookupInScope(savedScopes[i], name, this, pResult)) return true;
  return false;
}

bool CCodeInstance::bClassMemberOfOwner(const std::u16string& name, CVariable** ppOut) noexcept {
  const std::u16string& owner = OwnerName();
  // Class members are looked up only for an owner with a plain name; an empty or dotted one ends
  // the search here.
  if (owner.empty() || owner.find(u'.') != std::u16string::npos) return false;
  *ppOut = m_pHost->pClassMember(owner, name);
  return *ppOut != nullptr;
}

CVariable* CCodeInstance::pVariableByName(const std::u16string& name, bool bSearchFurther) noexcept {
  try {
    if (!savedScopes.empty()) {
      if (const SNameScope* pCurrent = m_pHost->pCurrentScope())
        if (CVariable* pFound = pScopeVariable(*pCurrent, name, this)) return pFound;
      for (size_t i = 0; i + 1 < savedScopes.size(); ++i)
        if (CVariable* pFound = pScopeVariable(savedScopes[i], name, this)) return pFound;
    }
    CVariable* pFound = nullptr;
    // The double colon has to be tested first, since a name that begins with it also begins with a
    // single one.
    if (name.starts_with(u"::")) {
      if (bClassMemberOfOwner(name.substr(2), &pFound)) return pFound;
    } else if (name.starts_with(u":")) {
      if ((pFound = m_pHost->pWithMember(*this, name.substr(1)))) return pFound;
    } else {
      if ((pFound = m_frame.pFind(name))) return pFound;
      if (bSearchFurther) {
        if ((pFound = m_pHost->pWithMember(*this, name))) return pFound;
        if (bClassMemberOfOwner(name, &pFound)) return pFound;
      }
    }
    // Reached when the searches above found nothing. Passing false keeps a missing owner from
    // being reported as an error.
    if (CGlobalsOwner* pOwnerObject = pOwner(false)) return pOwnerObject->frame.pFind(name);
  } catch (...) {
  }
  return nullptr;
}

// An object that is found decides the outcome: if its value cannot be read, the result is false
// and nothing is compiled. With ppObject the caller receives the object's reference even then, and
// must release it.
bool CCodeInstance::bResolveValue(CCodeInstance* pOther, const std::u16string& name, CStackEntry* pResult,
                                  INamedObject** ppObject, bool bRetry) noexcept {
  try {
    const SSearchForm form = NormalizeObjectName(name);
    if (bLookupInScopes(pOther, form.unquoted, pResult)) return true;
    if (INamedObject* pObject = m_pHost->pFindObject(form.unquoted, kObjectSearchFlags)) {
      const bool bRead = pObject->bGetValue(pResult, m_pHost->pContext(), m_pHost->pError());
      if (ppObject) {
        // The caller's variable may still hold an object from an earlier search; its reference is
        // given back before the new one replaces it.
        if (*ppObject) (*ppObject)->Release();
        *ppObject = pObject;
      } else {
        pObject->Release();
      }
      return bRead;
    }
    if (m_pHost->bCompileAndRun(pOther ? *pOther : *this, form.quoted, pResult)) return true;
    // The retry passes false for bRetry, so it happens once: x is tried again as :x, and the
    // search then ends.
    if (bRetry && m_pHost->bHasWithScope(*this))
      return bResolveValue(pOther, u":" + form.quoted, pResult, ppObject, false);
  } catch (...) {
  }
  return false;
}

// Compiles nothing, so a name that only bResolveValue's compile step could answer counts as
// missing here.
bool CCodeInstance::bNameExists(CCodeInstance* pOther, const std::u16string& name) noexcept {
  try {
    const SSearchForm form = NormalizeObjectName(name);
    CStackEntry scratch;
    scratch.SetEmpty();
    const bool bInScope = bLookupInScopes(pOther, form.unquoted, &scratch);
    // The lookup may have left a value in the scratch entry, so it is cleared before either
    // outcome is returned.
    scratch.Clear(m_pHost->pContext());
    if (bInScope) return true;
    INamedObject* pObject = m_pHost->pFindObject(form.unquoted, kObjectSearchFlags);
    if (!pObject) return false;
    pObject->Release();
    return true;
  } catch (...) {
    return false;
  }
}

// Tries currentName, then one other form. With b current and a first, a is tried next and its
// outcome is final; with a as both, :a is tried if there is a with-scope. After success the
// request keeps the name that worked, which bAssignByName then uses.
bool CCodeInstance::bResolveRequest(CCodeInstance* pOther, SEvalRequest& request, CStackEntry* pResult,
                                    bool bRetry) noexcept {
  try {
    const SSearchForm form = NormalizeObjectName(request.currentName);
    if (bLookupInScopes(pOther, form.unquoted, pResult)) {
      request.nFlags |= kRequestFound;
      return true;
    }
    if (INamedObject* pObject = m_pHost->pFindObject(form.unquoted, kObjectSearchFlags)) {
      const bool bRead = pObject->bGetValue(pResult, m_pHost->pContext(), m_pHost->pError());
      pObject->Release();
      // The object flag is set only after a successful read, and it sends a later assignment to
      // the object instead of the host.
      if (bRead) request.nFlags |= kRequestFound | kRequestFoundAsObject;
      return bRead;
    }
    if (m_pHost->bEvaluate(request, pResult)) {
      request.nFlags |= kRequestFound;
      return true;
    }
    if (!bRetry) return false;
    if (request.currentName != request.firstName) {
      request.currentName = request.firstName;
      // What was compiled belongs to the previous name, so it is dropped whenever currentName
      // changes.
      m_pHost->ReleaseRequestModule(request);
      return bResolveRequest(pOther, request, pResult, false);
    }
    if (!m_pHost->bHasWithScope(*this)) return false;
    request.currentName = u":" + request.currentName;
    m_pHost->ReleaseRequestModule(request);
    if (bResolveRequest(pOther, request, pResult, false)) return true;
    // The failed with-scope form is taken back, so the caller sees the request under its first
    // name again.
    request.currentName = request.firstName;
    m_pHost->ReleaseRequestModule(request);
  } catch (...) {
  }
  return false;
}

bool CCodeInstance::bAssignByName(SEvalRequest& request, const CStackEntry& value) noexcept {
  if (!(request.nFlags & kRequestFoundAsObject)) return m_pHost->bAssignEvaluated(request, value);
  try {
    const SSearchForm form = NormalizeObjectName(request.currentName);
    // The request holds no reference to the object found earlier, so it is searched for again; if
    // it is gone, the assignment fails.
    INamedObject* pObject = m_pHost->pFindObject(form.unquoted, kObjectSearchFlags);
    if (!pObject) return false;
    const bool bAssigned = pObject->bAssign(value, m_pHost->pContext(), m_pHost->pError());
    pObject->Release();
    return bAssigned;
  } catch (...) {
    return false;
  }
}
