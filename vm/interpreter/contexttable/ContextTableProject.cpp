#include "common/text/WideText.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/project/ProjectLink.h"

// The operations of the context's table that reach the project the context
// runs for: its project link and copies of it, and the project scope's
// elements, objects and libraries.

namespace {

constexpr char16_t kNoName[] = u"";

// The project scope's element record for (a, b); no name and zero words
// when there is none.
SScopeElementInfo ElementInfo(const SProjectLink* pLink, uint32_t a, uint32_t b) noexcept {
  SScopeElementInfo info{nullptr, 0, 0};
  if (!pLink || !ContextTableHost().bElementRecord(pLink, a, b, &info)) info = {nullptr, 0, 0};
  return info;
}

}  // namespace

SProjectLink* CExecContext::pGetProjectLink() noexcept { return m_pProjectLink; }

SProjectLink* CExecContext::pNewProjectLinkCopy() noexcept {
  if (!m_pProjectLink) return nullptr;
  SProjectLink* pCopy = pNewProjectLink(m_pProjectLink->pProject);
  if (!pCopy) return nullptr;
  pCopy->nValue = m_pProjectLink->nValue;
  pCopy->pProjectElement = m_pProjectLink->pProjectElement;
  pCopy->nElementNumber = m_pProjectLink->nElementNumber;
  pCopy->pElementData = m_pProjectLink->pElementData;
  pCopy->creation = m_pProjectLink->creation;
  return pCopy;
}

int32_t CExecContext::nProjectLinkNumber() noexcept { return m_pProjectLink ? m_pProjectLink->nElementNumber : 0; }

bool CExecContext::bSameProject(IExecContext* pOther) noexcept {
  if (!pOther) return false;
  const SProjectLink* pMine = m_pProjectLink;
  const SProjectLink* pTheirs = static_cast<CExecContext*>(pOther)->m_pProjectLink;
  return pMine && pTheirs && pMine->pProjectElement && pMine->pProjectElement == pTheirs->pProjectElement;
}

bool CExecContext::bIsProjectLinkNumber(int32_t a, uintptr_t) noexcept { return a == nProjectLinkNumber(); }

void* CExecContext::pProjectElement(const char16_t* pszName) noexcept {
  void* pElement = nullptr;
  return bProjectElementEx(pszName, &pElement, nullptr) ? pElement : nullptr;
}

bool CExecContext::bProjectElementEx(const char16_t* pszName, void** ppOut, CXError* pError) noexcept {
  if (ppOut) *ppOut = nullptr;
  if (!pszName || !ppOut || !m_pProjectLink) return false;
  *ppOut = ContextTableHost().pProjectElement(m_pProjectLink, pszName, pError);
  return *ppOut != nullptr;
}

uintptr_t CExecContext::nProjectElementRequest(void* pRecord, CXError* pError) noexcept {
  return m_pProjectLink ? ContextTableHost().nElementRequest(m_pProjectLink, pRecord, pError) : 0;
}

const char16_t* CExecContext::pszElementName(uint32_t a, uint32_t b) noexcept {
  const SScopeElementInfo info = ElementInfo(m_pProjectLink, a, b);
  return info.pszName ? info.pszName : kNoName;
}

const char16_t* CExecContext::pszElementNameAlias(uint32_t a, uint32_t b) noexcept { return pszElementName(a, b); }

uint32_t CExecContext::nElementInfoA(uint32_t a, uint32_t b) noexcept {
  return ElementInfo(m_pProjectLink, a, b).nInfoA;
}

uint32_t CExecContext::nElementInfoB(uint32_t a, uint32_t b) noexcept {
  return ElementInfo(m_pProjectLink, a, b).nInfoB;
}

void* CExecContext::pProjectPart(uint32_t a, uint32_t b) noexcept {
  return m_pProjectLink ? ContextTableHost().pScopeObjectPart(m_pProjectLink, a, b) : nullptr;
}

// Only the item of word a = 0 is looked for: the project description object.
void* CExecContext::pFindProjectItem(uintptr_t a, uintptr_t b) noexcept {
  return a == 0 ? ContextTableHost().pProjectItem(m_pProjectLink, b) : nullptr;
}

uintptr_t CExecContext::nLibraryOperation(const char16_t* pszName) noexcept {
  if (!pszName || !m_pProjectLink) return 0;
  IContextTableHost& host = ContextTableHost();
  const uint32_t nCount = host.nLibraryCount(m_pProjectLink);
  for (uint32_t i = 0; i < nCount; ++i) {
    const char16_t* pszLibrary = host.pszLibraryName(m_pProjectLink, i);
    if (pszLibrary && nWideCompareNoCase(pszLibrary, pszName) == 0) return host.nLibraryOperation16(m_pProjectLink, i);
  }
  return 0;
}
