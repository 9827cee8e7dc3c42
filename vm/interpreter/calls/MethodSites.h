#pragma once
// The method a late-bound call by name found in a class, kept per thread
// and per call site (the address of the name in the code), so that a loop
// calling the same method looks its name up once. An entry holds its own
// copy of the name, the class's layout serial, the code store and the
// counts of code entries linked and destroyed: it is used only while all
// of them match, so code loaded again at the same address, a class read
// anew or freed and another made in its place, code entries added, merged
// or destroyed, and an object of another class at the same site all find
// no entry and look the name up again.
//
// A call instruction may also ask for the method its name operand keeps
// before the operand is checked to be a text of the code: the kept name,
// its zero included, must then lie inside the running code's texts and
// equal the text there, which is the check itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vm/code/codestore/CodeEntriesGone.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/interpreter/loop/CodeTexts.h"
#include "vm/interpreter/members/KeptNames.h"
#include "vm/types/classes/ClassDescription.h"

class CCodeEntry;
class CMemberTable;

// What the name found: the method's code and the class part that declares it.
struct SFoundMethod {
  CCodeEntry* pCode = nullptr;
  CMemberTable* pPart = nullptr;
};

struct SMethodSite {
  const char16_t* pszSite = nullptr;
  const CClassDescription* pClass = nullptr;
  uint32_t nSerial = 0;  // no description has serial 0
  const CCodeStore* pStore = nullptr;
  uint32_t nEntriesGone = 0;
  uint32_t nNameChanges = 0;
  SFoundMethod found;
  uint32_t nNameUnits = 0;  // the kept name's, its zero not counted
  KeptName name{};
};

constexpr size_t kMethodSites = 16;
// Initialised without code, so that a look-up from another file reads it
// directly.
extern constinit thread_local std::array<SMethodSite, kMethodSites> tMethodSites;

inline SMethodSite& MethodSiteOf(const char16_t* pszName) noexcept {
  return tMethodSites[(reinterpret_cast<uintptr_t>(pszName) >> 1) % kMethodSites];
}

// Whether the site keeps the method of the name at pszName in the class
// (seen whole) with the store's code, the name's text aside.
inline bool bSiteKeeps(const SMethodSite& site, const char16_t* pszName, const CClassDescription& cls,
                       const CCodeStore* pStore) noexcept {
  return site.pszSite == pszName && site.pClass == &cls && site.nSerial == cls.nLayoutSerial() &&
         site.pStore == pStore && site.nEntriesGone == nCodeEntriesGone() && site.nNameChanges == nCodeNameChanges();
}

// The method kept for the name at this site in the class (seen whole) with
// the store's code; null when none is kept.
inline const SFoundMethod* pKeptMethod(const char16_t* pszName, const CClassDescription& cls,
                                       const CCodeStore* pStore) noexcept {
  const SMethodSite& site = MethodSiteOf(pszName);
  return bSiteKeeps(site, pszName, cls, pStore) && bSameKeptName(site.name, pszName) ? &site.found : nullptr;
}

// The same for the name operand at pszName of the block's code, not yet
// checked to be a text of the code; null when none is kept (the operand
// is then checked as usual). An answer proves the operand a text of the
// code: the kept name and its zero lie inside the code's texts there.
inline const SFoundMethod* pKeptMethodAtOperand(const SCodeBlock& block, const char16_t* pszName,
                                                const CClassDescription& cls, const CCodeStore* pStore) noexcept {
  const SMethodSite& site = MethodSiteOf(pszName);
  if (!bSiteKeeps(site, pszName, cls, pStore) || !bAlignedName(pszName)) return nullptr;
  return bKeptNameAtOperand(block, pszName, site.name, site.nNameUnits) ? &site.found : nullptr;
}

// A name operand that pKeptMethodAtOperand answered for, and the site of
// this thread that it found.
struct SKnownMethodSite {
  const char16_t* pszName = nullptr;
  const SMethodSite* pSite = nullptr;
};

// The same for the known operand, in code that has not changed since it
// was found (only a handler frees or replaces code), asked on the thread
// that found it: the site alone is checked.
inline const SFoundMethod* pKeptMethodAtKnownSite(const SKnownMethodSite& known, const CClassDescription& cls,
                                                  const CCodeStore* pStore) noexcept {
  const SMethodSite& site = *known.pSite;
  return bSiteKeeps(site, known.pszName, cls, pStore) ? &site.found : nullptr;
}

// Keeps what the name found at this site (a name too long to copy is not
// kept).
void KeepMethod(const char16_t* pszName, const CClassDescription& cls, const CCodeStore* pStore,
                const SFoundMethod& found) noexcept;
