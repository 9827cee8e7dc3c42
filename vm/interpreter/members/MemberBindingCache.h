#pragma once
// Where a member named by a by-name instruction lies in instances of a
// class: kept per thread, one entry per instruction site (the address of
// the name in the code), so a loop over the same member resolves its name
// once. An entry holds its own copy of the name and the class's layout
// serial, and is used only when both still match: code freed and loaded
// again at the same address, or a class freed and another made in its
// place, never reach a stale entry. The look-up is inline: the dispatch
// loop makes it on every access by name.
#include <array>
#include <cstddef>
#include <cstdint>

#include "vm/interpreter/members/KeptNames.h"
#include "vm/types/classes/ClassDescription.h"

class CMemberTable;

struct SKeptBinding {
  uint32_t nOffset;  // from the instance's data base
  uint16_t nCode;
  uint32_t nBytes;
};

struct SKeptSite {
  const char16_t* pszSite = nullptr;
  uint32_t nSerial = 0;  // no description has serial 0
  const CMemberTable* pView = nullptr;
  SKeptBinding binding{};
  KeptName name{};
};

constexpr size_t kKeptSites = 16;
// Initialised without code, so that a look-up from another file reads it
// directly.
extern constinit thread_local std::array<SKeptSite, kKeptSites> tKeptSites;

inline SKeptSite& KeptSiteOf(const char16_t* pszName) noexcept {
  return tKeptSites[(reinterpret_cast<uintptr_t>(pszName) >> 1) % kKeptSites];
}

// The binding kept for the name at this site on instances of the class
// seen through the view (null: the whole class); null when none is kept.
// Always inline: a call costs as much as the look-up.
[[gnu::always_inline]] inline const SKeptBinding* pKeptBinding(const char16_t* pszName, const CClassDescription& cls,
                                        const CMemberTable* pView) noexcept {
  const SKeptSite& entry = KeptSiteOf(pszName);
  if (entry.pszSite != pszName || entry.nSerial != cls.nLayoutSerial() || entry.pView != pView ||
      !bSameKeptName(entry.name, pszName))
    return nullptr;
  return &entry.binding;
}

// Keeps the binding for that site, class and view (a name too long to
// copy is not kept).
void KeepBinding(const char16_t* pszName, const CClassDescription& cls, const CMemberTable* pView,
                 const SKeptBinding& binding) noexcept;
