#pragma once
// Where a member named by a by-name instruction lies in instances of a
// class: kept per thread, one entry per instruction site (the address of
// the name in the code), so a loop over the same member resolves its name
// once. An entry holds its own copy of the name and the class's layout
// serial, and is used only when both still match: code freed and loaded
// again at the same address, or a class freed and another made in its
// place, never reach a stale entry.
#include <cstdint>

class CClassDescription;
class CMemberTable;

struct SKeptBinding {
  uint32_t nOffset;  // from the instance's data base
  uint16_t nCode;
  uint32_t nBytes;
};

// The binding kept for the name at this site on instances of the class
// seen through the view (null: the whole class); null when none is kept.
const SKeptBinding* pKeptBinding(const char16_t* pszName, const CClassDescription& cls,
                                 const CMemberTable* pView) noexcept;
// Keeps the binding for that site, class and view (a name too long to
// copy is not kept).
void KeepBinding(const char16_t* pszName, const CClassDescription& cls, const CMemberTable* pView,
                 const SKeptBinding& binding) noexcept;
