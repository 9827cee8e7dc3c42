#include "vm/interpreter/members/MemberBindingCache.h"

constinit thread_local std::array<SKeptSite, kKeptSites> tKeptSites{};

void KeepBinding(const char16_t* pszName, const CClassDescription& cls, const CMemberTable* pView,
                 const SKeptBinding& binding) noexcept {
  SKeptSite& entry = KeptSiteOf(pszName);
  if (!bKeepName(entry.name, pszName)) return;
  entry.pszSite = pszName;
  entry.nSerial = cls.nLayoutSerial();
  entry.pView = pView;
  entry.binding = binding;
}
