#include "vm/interpreter/calls/MethodSites.h"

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
}
