#include "vm/Source/MemberBindingCache.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "common/text/NameKey.h"
#include "vm/types/classes/ClassDescription.h"

namespace {

struct SSiteEntry {
  const char16_t* pszSite = nullptr;
  uint32_t nSerial = 0;  // no description has serial 0
  const CMemberTable* pView = nullptr;
  SKeptBinding binding{};
  std::array<char16_t, CNameKey::kInlineLength + 1> name{};
};

constexpr size_t kSites = 16;
thread_local std::array<SSiteEntry, kSites> tSites;

SSiteEntry& SiteEntry(const char16_t* pszName) noexcept {
  return tSites[(reinterpret_cast<uintptr_t>(pszName) >> 1) % kSites];
}

// Whether the name equals the kept copy.
bool bSameName(const SSiteEntry& entry, const char16_t* pszName) noexcept {
  for (size_t i = 0; i < entry.name.size(); ++i) {
    if (entry.name[i] != pszName[i]) return false;
    if (!pszName[i]) return true;
  }
  return false;
}

}  // namespace

const SKeptBinding* pKeptBinding(const char16_t* pszName, const CClassDescription& cls,
                                 const CMemberTable* pView) noexcept {
  const SSiteEntry& entry = SiteEntry(pszName);
  if (entry.pszSite != pszName || entry.nSerial != cls.nLayoutSerial() || entry.pView != pView ||
      !bSameName(entry, pszName))
    return nullptr;
  return &entry.binding;
}

void KeepBinding(const char16_t* pszName, const CClassDescription& cls, const CMemberTable* pView,
                 const SKeptBinding& binding) noexcept {
  size_t nLength = 0;
  while (pszName[nLength])
    if (++nLength > size_t(CNameKey::kInlineLength)) return;
  SSiteEntry& entry = SiteEntry(pszName);
  entry.pszSite = pszName;
  entry.nSerial = cls.nLayoutSerial();
  entry.pView = pView;
  entry.binding = binding;
  std::memcpy(entry.name.data(), pszName, (nLength + 1) * sizeof(char16_t));
}
