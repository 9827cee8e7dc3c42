/*
 * Builds execution sites and appends them to a locked list that owns them; a site made from an
 * element and a copied one both end in pAppend.
 */
#include "vm/variables/timers/ExecutionSites.h"

#include <new>

// Copies field by field, not by assignment, so anReserved keeps the zeros of a new site.
SExecutionSite CopyOfSite(const SExecutionSite& site) noexcept {
  SExecutionSite copy;
  copy.pElement = site.pElement;
  copy.nElementKind = site.nElementKind;
  copy.pElementData = site.pElementData;
  copy.pProject = site.pProject;
  copy.pCallerData = site.pCallerData;
  return copy;
}

SExecutionSite* CSiteList::pAppend(const SExecutionSite& site) noexcept {
  std::unique_ptr<SExecutionSite> pSite(new (std::nothrow) SExecutionSite(site));
  if (!pSite) return nullptr;
  std::lock_guard<std::mutex> held(m_lock);
  try {
    m_sites.push_back(std::move(pSite));
  } catch (...) {
    return nullptr;
  }
  // The address stays valid as the vector grows, since it holds pointers to separately allocated
  // sites.
  return m_sites.back().get();
}

SExecutionSite* CSiteList::pNewSite(ISiteElement* pElement, void* pProject, void* pCallerData) noexcept {
  SExecutionSite site;
  site.pElement = pElement;
  // Without an element the kind stays 0 and the element data null.
  if (pElement) {
    site.nElementKind = pElement->nSiteElementKind();
    site.pElementData = pElement->pSiteElementData();
  }
  site.pProject = pProject;
  site.pCallerData = pCallerData;
  return pAppend(site);
}

SExecutionSite* CSiteList::pCopySite(const SExecutionSite& site) noexcept { return pAppend(CopyOfSite(site)); }

size_t CSiteList::nCount() noexcept {
  std::lock_guard<std::mutex> held(m_lock);
  return m_sites.size();
}
