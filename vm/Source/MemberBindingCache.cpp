#include "vm/Source/MemberBindingCache.h"

#include <array>
#include <cstddef>

#include "common/text/NameKey.h"
#include "vm/Source/KeptNames.h"
#include "vm/types/classes/ClassDescription.h"

namespace {

struct SSiteEntry {
  const char16_t* pszSite = nullptr;
  uint32_t nSerial = 0;  // no description has serial 0
  const CMemberTable* pView = nullptr;
  SKeptBinding binding{};
  KeptName name{};
};

constexpr size_t kSites = 16;
thread_local std::array<SSiteEntry, kSites> tSites;

SSiteEntry& SiteEntry(const char16_t* pszName) noexcept {
  return tSites[(reinterpret_cast<uintptr_t>(pszName) >> 1) % kSites];
}

}  // namespace

const SKeptBinding* pKeptBinding(const char16_t* pszName, const CClassDescription& cls,
                                 const CMemberTable* pView) noexcept {
  const SSiteEntry& entry = SiteEntry(pszName);
  if (entry.pszSite != pszName || entry.nSerial != cls.nLayoutSerial() || entry.pView != pView ||
      !bSameKeptName(entry.name, pszName))
    return nullptr;
  return &entry.binding;
}

void KeepBinding(const char16_t* pszName, const CClassDescription& cls, const CMemberTable* pView,
                 const SKeptBinding& binding) noexcept {
  SSiteEntry& entry = SiteEntry(pszName);
  if (!bKeepName(entry.name, pszName)) return;
  entry.pszSite = pszName;
  entry.nSerial = cls.nLayoutSerial();
  entry.pView = pView;
  entry.binding = binding;
}
