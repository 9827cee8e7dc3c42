#pragma once
// The items and item sets of the project's item catalogues (opcode 71,
// sub-operations 0 and 1). The catalogues are the enumerations and
// combination types the project declares; the layer that owns them installs
// the loader at library start.
#include <cstdint>

class CStackEntry;
class CXError;

struct SItemCatalogue {
  // Loads into *pOut item nIndex of catalogue entry nEntry (bSet false: the
  // item value, code 135) or the set built from it (bSet true: code 136,
  // owned). False with the error filled (1004 for an index out of the
  // entry's table, and for an entry that is not found).
  bool (*bLoadItem)(uint32_t nEntry, uint32_t nIndex, bool bSet, CStackEntry* pOut, CXError* pError) noexcept;
};
// Installs the loader (null: none; every entry is then not found).
void SetItemCatalogue(const SItemCatalogue* pCatalogue) noexcept;
const SItemCatalogue* pItemCatalogue() noexcept;
