#pragma once
// The project's item catalogues: an entry is a type declaration of the
// class table, by its place in declaration order. Its item table is an
// enumeration's member table; its set table is a combination type's member
// sets (each built once and kept by its member).
#include <cstdint>

class CClassTable;
class CStackEntry;
class CXError;

// Loads item nIndex of entry nEntry of the table into *pOut: the member
// (code 135, with its enumeration) or the member's set (code 136, with its
// type, one reference owned by the slot). An entry that is not found, or of
// the other kind, has an empty table. False with error 1004 for an index
// with bit 31 set or not below the table's count.
bool bLoadCatalogueItem(CClassTable* pTable, uint32_t nEntry, uint32_t nIndex, bool bSet, CStackEntry* pOut,
                        CXError* pError) noexcept;
