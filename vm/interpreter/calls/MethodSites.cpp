#include "vm/interpreter/calls/MethodSites.h"

#include <string>

constinit thread_local std::array<SMethodSite, kMethodSites> tMethodSites{};

void KeepMethod(const char16_t* pszName, const CClassDescription& cls, const CCodeStore* pStore,
                const SFoundMethod& found) noexcept {
  SMethodSite& site = MethodSiteOf(pszName);
  if (!bKeepName(site.name, pszName)) return;
  site.pszSite = pszName;
  site.pClass = &cls;
  site.nSerial = cls.nLayoutSerial();
  site.pStore = pStore;
  site.nEntriesGone = nCodeEntriesGone();
  site.nNameChanges = nCodeNameChanges();
  site.found = found;
  site.nNameUnits = uint32_t(std::char_traits<char16_t>::length(site.name.data()));
}
