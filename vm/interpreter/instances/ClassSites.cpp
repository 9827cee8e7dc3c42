/*
 * Writes the thread's table of found classes, where a site mapping to an occupied entry replaces
 * its holder.
 */
#include "vm/interpreter/instances/ClassSites.h"

#include <string>

constinit thread_local std::array<SClassSite, kClassSites> tClassSites{};

void KeepClass(const char16_t* pszName, const IValueTypeContext* pTypes, uint32_t nChanges,
               CClassDescription* pClass) noexcept {
  SClassSite& site = ClassSiteOf(pszName);
  if (!bKeepName(site.name, pszName)) return;
  site.pszSite = pszName;
  site.pTypes = pTypes;
  site.nChanges = nChanges;
  site.pClass = pClass;
  // Counted once here so that pKeptClassAtOperand need not.
  site.nNameUnits = uint32_t(std::char_traits<char16_t>::length(site.name.data()));
}
