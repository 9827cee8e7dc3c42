/*
 * Resolves names to elements through the element services. nResolveElementName handles the empty
 * name and the cache, then hands over to pLookUp, which finds the first part of a dotted name and
 * lets pFindByDottedName descend through the rest. nResolveElementOrVariable tries that path first
 * and a variable second. References to elements passed on the way are released, so only the
 * answered one is left for the caller to release.
 */
#include "vm/code/conversions/ElementNames.h"

#include "common/strings/CRefString.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/code/conversions/ElementServices.h"

namespace {

// Only spaces are cut, not tabs. A text of spaces alone becomes empty and so counts as no name.
// The result is a view into the caller's text.
std::u16string_view TrimTrailingBlanks(std::u16string_view text) {
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  return text;
}

void* pLookUp(CExecContext* pContext, std::u16string_view name, int32_t nMode) {
  IElementServices& services = ElementServices();
  void* pWindow = pContext->m_pWindowElement;
  const size_t nDot = name.find(u'.');
  if (nDot == std::u16string_view::npos) return services.pFindFromWindow(pContext, pWindow, name);
  const std::u16string_view first = name.substr(0, nDot);
  // For "Main.Group.Ok", "Main" is sought here and "Group.Ok" below it. A child of the current
  // window wins over an open window of the same name.
  void* pFirst = pWindow ? services.pFindChild(pWindow, first) : nullptr;
  if (!pFirst) pFirst = services.pFindOpenWindow(pContext, first);
  if (!pFirst) return nullptr;
  void* pFound = pFindByDottedName(name.substr(nDot + 1), pFirst, nMode);
  services.Release(pFirst);
  return pFound;
}

}  // namespace

bool bIsTopLevelElement(void* pElement) noexcept {
  IElementServices& services = ElementServices();
  if (services.bIsSubElement(pElement)) return false;
  const int32_t nKind = services.nElementKind(pElement);
  return nKind == 1 || nKind == 31 || nKind == 32 || nKind == 40 || nKind == 43 || nKind == 95;
}

// Takes one part per call: "Group.Ok" finds Group, then calls itself with "Ok" below it. Without a
// dot, substr(0, npos) is the whole text. nMode is tested on the last part only.
void* pFindByDottedName(std::u16string_view text, void* pRoot, int32_t nMode) noexcept {
  IElementServices& services = ElementServices();
  const size_t nDot = text.find(u'.');
  void* pChild = pRoot ? services.pFindChild(pRoot, text.substr(0, nDot)) : nullptr;
  if (!pChild) return nullptr;
  if (nDot != std::u16string_view::npos) {
    void* pFound = pFindByDottedName(text.substr(nDot + 1), pChild, nMode);
    // Released only now, as the child was the root of the search just made.
    services.Release(pChild);
    return pFound;
  }
  if (nMode == kDottedTopLevelOnly && !bIsTopLevelElement(pChild)) {
    services.Release(pChild);
    return nullptr;
  }
  return pChild;
}

int32_t nResolveElementName(CExecContext* pContext, void** ppElement, std::u16string_view text, bool bUseWindow,
                            int32_t nMode, bool bUseCache) noexcept {
  IElementServices& services = ElementServices();
  *ppElement = nullptr;
  if (!pContext) return kNameNotFound;
  const std::u16string_view name = TrimTrailingBlanks(text);
  if (name.empty()) {
    void* pElement = bUseWindow ? pContext->m_pWindowElement : pContext->m_pCurrentElement;
    if (!pElement) return kNameNotFound;
    // The context keeps its own reference; this one is the caller's.
    services.AddRef(pElement);
    *ppElement = pElement;
    return kNameFound;
  }
  void* pFound = bUseCache ? services.pCachedElement(pContext, name) : nullptr;
  if (!pFound) {
    pFound = pLookUp(pContext, name, nMode);
    // Misses are not stored, so an unknown name is looked up anew each time.
    if (pFound && bUseCache) services.CacheElement(pContext, name, pFound);
  }
  *ppElement = pFound;
  return pFound ? kNameFound : kNameNotFound;
}

int32_t nResolveElementOrVariable(CExecContext* pContext, void** ppElement, std::u16string_view text,
                                  bool bUseWindow) noexcept {
  if (nResolveElementName(pContext, ppElement, text, bUseWindow, kDottedAnyChild, true) == kNameFound)
    return kNameFound;
  // A null context has already failed above; it must stop here, before it is used for the
  // variable.
  if (!pContext) return kNameNoVariable;
  const std::u16string_view name = TrimTrailingBlanks(text);
  CRefString variableName;
  CStackEntry value;
  value.SetEmpty();
  if (variableName.nAssignWide(name.data(), int32_t(name.size())) != 0 ||
      pContext->nVariableRefByName(variableName, &value) != 0)
    return kNameNoVariable;
  // Here a nonzero answer means go on, unlike in the two calls above. The element is taken before
  // the value is cleared; otherwise *ppElement is still null from the first attempt.
  if (value.nDereference(0, pContext, nullptr) != 0) *ppElement = ElementServices().pElementOfValue(value);
  value.Clear(pContext);
  return *ppElement ? kNameFound : kNameNotFound;
}
