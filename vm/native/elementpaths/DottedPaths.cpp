#include "vm/native/elementpaths/DottedPaths.h"

#include <new>
#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/calls/PathCalls.h"
#include "vm/native/elementpaths/IndexList.h"
#include "vm/native/members/ObjectSlots.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/VariableObject.h"

namespace {

constexpr char16_t kPartSeparator = u'.';
constexpr char16_t kIndexListStart = u'[';

// One dot-separated part: its name, the indexes written after it, and the
// names of the parts up to it joined by ".".
struct SPathPart {
  std::u16string name;
  SElementIndexList indexes;
  std::u16string prefix;
};

// Cuts "name[i,j]" into its name and index list; false when the name is
// empty or the index list does not end the part.
bool bParsePart(const std::u16string& text, SPathPart* pPart) {
  const size_t nOpen = text.find(kIndexListStart);
  pPart->name = text.substr(0, nOpen);
  if (pPart->name.empty()) return false;
  if (nOpen == std::u16string::npos) return true;
  const int32_t nRead = ParseIndexList(&pPart->indexes, text.c_str() + nOpen);
  return nRead != kNotAnIndexList && nOpen + size_t(nRead) == text.size();
}

// False when the text is no path (or its parts cannot be held).
bool bSplitParts(const char16_t* pszText, std::vector<SPathPart>* pParts) noexcept {
  if (!pszText || !*pszText) return false;
  try {
    const std::u16string text = pszText;
    for (size_t nStart = 0;;) {
      const size_t nEnd = text.find(kPartSeparator, nStart);
      SPathPart part;
      if (!bParsePart(text.substr(nStart, nEnd - nStart), &part)) return false;
      part.prefix = pParts->empty() ? part.name : pParts->back().prefix + kPartSeparator + part.name;
      pParts->push_back(std::move(part));
      if (nEnd == std::u16string::npos) return true;
      nStart = nEnd + 1;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// The object of the slot the element lookup pushed, with a reference of
// its own; the slot is popped.
IVariable* pTakePushedElement(CExecContext* p) noexcept {
  IVariable* pElement = pObjectOfSlot(p->m_pStackTop[-1]);
  if (pElement) pElement->AddRef();
  p->Pop();
  return pElement;
}

// Looks up "a", then "a.b", and so on (not past a part with indexes); *pnUsed receives the number of
// parts the element's name took. Null when no prefix names an element
// (the not-found error cleared) or when a lookup failed otherwise (its
// error kept, *pbFailed set).
IVariable* pFindPrefixElement(CExecContext* p, const std::vector<SPathPart>& parts, uint8_t nMode, size_t* pnUsed,
                              bool* pbFailed) noexcept {
  for (size_t i = 0; i < parts.size(); ++i) {
    if (p->bPushElementRef(parts[i].prefix.c_str(), nMode)) {
      *pnUsed = i + 1;
      return pTakePushedElement(p);
    }
    if (p->m_clError.nCode != int32_t(kErrNoVariableOfName)) {
      *pbFailed = true;
      return nullptr;
    }
    p->m_clError.Reset();
    // A part with indexes ends every name it could belong to.
    if (parts[i].indexes.nCount > 0) break;
  }
  return nullptr;
}

// The object replaced by its sub-element at each index; null (the object
// released) when one is refused.
IVariable* pIndexed(CExecContext* p, IVariable* pObject, const SElementIndexList& indexes) noexcept {
  for (uint32_t i = 0; pObject && i < indexes.nCount; ++i) {
    CStackEntry index;
    index.SetInt32(indexes.anIndexes[i]);
    IVariable* pNext = pObject->pGetSubElement(index, p, &p->m_clError);
    pObject->Release();
    pObject = pNext;
  }
  return pObject;
}

// The named member of the object, narrowed by the part's indexes; null
// when the object has none. The object keeps its reference.
IVariable* pSubElement(CExecContext* p, IVariable* pObject, const SPathPart& part) noexcept {
  IVariable* pMember = pObject->pFindMember(part.name.c_str(), p, &p->m_clError);
  return pIndexed(p, pMember, part.indexes);
}

}  // namespace

int32_t ResolveDottedPath(CExecContext* pContext, const char16_t* pszText, IVariable** ppOut, uint32_t nFlags) noexcept {
  if (*ppOut) (*ppOut)->Release();
  *ppOut = nullptr;
  std::vector<SPathPart> parts;
  if (!bSplitParts(pszText, &parts)) return kDottedPathFailed;
  size_t nUsed = 0;
  bool bFailed = false;
  IVariable* pObject =
      pFindPrefixElement(pContext, parts, uint8_t(nFlags & ~kDottedPathLookupExcluded), &nUsed, &bFailed);
  if (!pObject) return bFailed ? kDottedPathFailed : kDottedPathResolved;
  pObject = pIndexed(pContext, pObject, parts[nUsed - 1].indexes);
  for (size_t i = nUsed; pObject && i < parts.size(); ++i) {
    IVariable* pNext = pSubElement(pContext, pObject, parts[i]);
    pObject->Release();
    pObject = pNext;
  }
  *ppOut = pObject;
  return pObject ? kDottedPathResolved : kDottedPathFailed;
}

int32_t CallByPath(CExecContext* pContext, const char16_t* pszPath) noexcept {
  IVariable* pElement = nullptr;
  ResolveDottedPath(pContext, pszPath, &pElement, kCallByPathLookup);
  if (!pElement) return 0;
  ReportResetRefused(*pElement, pContext, &pContext->m_clError);
  pElement->Release();
  return 0;
}

namespace {

[[maybe_unused]] const bool gbPathCallerInstalled = (SetPathCaller(&CallByPath), true);

}  // namespace
