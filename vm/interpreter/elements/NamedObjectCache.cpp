#include "vm/interpreter/elements/NamedObjectCache.h"

#include <new>

#include "vm/interpreter/context/ExecContext.h"

bool CNamedObjectCache::bAdd(ICachedElement* pObject, const char16_t* pszName, void* pOrigin) noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  try {
    m_entries.emplace(std::u16string(pszName ? pszName : u""), SEntry{pObject, pOrigin});
  } catch (...) {
    return false;
  }
  pObject->AddRef();
  return true;
}

ICachedElement* CNamedObjectCache::pFind(const char16_t* pszName, void* pOrigin) const noexcept {
  std::lock_guard<std::mutex> lock(m_lock);
  if (m_entries.empty()) return nullptr;
  try {
    const auto range = m_entries.equal_range(std::u16string(pszName ? pszName : u""));
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second.pOrigin != pOrigin) continue;
      it->second.pObject->AddRef();
      return it->second.pObject;
    }
  } catch (...) {
  }
  return nullptr;
}

uint32_t CNamedObjectCache::nClear() noexcept {
  // Taken out before the releases: a release may reach the cache again.
  std::unordered_multimap<std::u16string, SEntry> entries;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    entries.swap(m_entries);
  }
  const auto nCount = uint32_t(entries.size());
  for (auto& [name, entry] : entries) entry.pObject->Release();
  return nCount;
}

void CExecContext::DeleteNamedObjectCache(CNamedObjectCache* pCache) noexcept { delete pCache; }

void CacheNamedObject(CExecContext* pContext, ICachedElement* pObject, const char16_t* pszName,
                      void* pOrigin) noexcept {
  if (!pContext || !pObject) return;
  const int32_t nKind = pObject->nNameKind(pszName, pOrigin);
  if (nKind == kNameKindWindowPart || nKind == kNameKindOtherWindowPart) {
    void* pWindow = pObject->pWindowOfKind(nKind);
    if (!pWindow || pWindow != pContext->m_pWindowElement) return;
  }
  if (pObject->bNotCacheable()) return;
  if (!pContext->m_pNamedObjects) pContext->m_pNamedObjects.reset(new (std::nothrow) CNamedObjectCache);
  if (pContext->m_pNamedObjects) pContext->m_pNamedObjects->bAdd(pObject, pszName, pOrigin);
}

ICachedElement* pFindCachedObject(CExecContext* pContext, const char16_t* pszName, void* pOrigin) noexcept {
  return pContext && pContext->m_pNamedObjects ? pContext->m_pNamedObjects->pFind(pszName, pOrigin) : nullptr;
}

uint32_t ClearNamedObjectCache(CExecContext* pContext) noexcept {
  return pContext && pContext->m_pNamedObjects ? pContext->m_pNamedObjects->nClear() : 0;
}

uint32_t ClearEveryNamedObjectCache() noexcept {
  uint32_t nReleased = 0;
  CExecContext::ForEachLiveContext(
      [](CExecContext& context, void* pCount) noexcept { *static_cast<uint32_t*>(pCount) += ClearNamedObjectCache(&context); },
      &nReleased);
  return nReleased;
}

void CExecContext::ClearNamedObjects() noexcept { ClearNamedObjectCache(this); }
