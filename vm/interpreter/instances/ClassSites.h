#pragma once
// The class an instruction making an instance found by name, kept per
// thread and per site (the address of the name in the code), so that a
// loop making instances of one class looks its name up once. An entry
// holds its own copy of the name, the type context it was found in and the
// count of class changes: it is used only while all of them match, so code
// loaded again at the same address, another code module, a class table
// changed and a class read anew, forgotten or freed all find no entry and
// look the name up again.
#include <array>
#include <cstddef>
#include <cstdint>

#include "vm/interpreter/members/KeptNames.h"
#include "vm/types/classes/ClassesChanged.h"

class CClassDescription;
class IValueTypeContext;

struct SClassSite {
  const char16_t* pszSite = nullptr;
  const IValueTypeContext* pTypes = nullptr;
  uint32_t nChanges = 0;
  CClassDescription* pClass = nullptr;
  uint32_t nNameUnits = 0;  // the kept name's, its zero not counted
  KeptName name{};
};

constexpr size_t kClassSites = 16;
extern constinit thread_local std::array<SClassSite, kClassSites> tClassSites;

inline SClassSite& ClassSiteOf(const char16_t* pszName) noexcept {
  return tClassSites[(reinterpret_cast<uintptr_t>(pszName) >> 1) % kClassSites];
}

// The class kept for the name at this site in those types; null when none
// is kept.
inline CClassDescription* pKeptClass(const char16_t* pszName, const IValueTypeContext* pTypes) noexcept {
  const SClassSite& site = ClassSiteOf(pszName);
  if (site.pszSite != pszName || site.pTypes != pTypes || site.nChanges != nClassesChanged() ||
      !bSameKeptName(site.name, pszName))
    return nullptr;
  return site.pClass;
}

// The same for the name operand at pszName of the block's code, not yet
// checked to be a text of the code; null when none is kept (the operand is
// then checked as usual). An answer proves the operand a text of the code.
inline CClassDescription* pKeptClassAtOperand(const SCodeBlock& block, const char16_t* pszName,
                                              const IValueTypeContext* pTypes) noexcept {
  const SClassSite& site = ClassSiteOf(pszName);
  if (site.pszSite != pszName || site.pTypes != pTypes || site.nChanges != nClassesChanged() || !bAlignedName(pszName))
    return nullptr;
  return bKeptNameAtOperand(block, pszName, site.name, site.nNameUnits) ? site.pClass : nullptr;
}

// Keeps the class the name found at this site as of the count of changes
// read before the look-up (a name too long to copy is not kept).
void KeepClass(const char16_t* pszName, const IValueTypeContext* pTypes, uint32_t nChanges,
               CClassDescription* pClass) noexcept;
