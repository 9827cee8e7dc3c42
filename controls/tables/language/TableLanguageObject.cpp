/*
 * Turns a place number and up to three argument words into a call on the owning table, and makes
 * the language object for a table that needs one.
 */
#include "controls/tables/language/TableLanguageObject.h"

#include "controls/tables/table/Table.h"

// Two operation tables and the owner: what the other libraries know.
static_assert(sizeof(CTableLanguageObject) == 3 * sizeof(void*));

CTableLanguageObject::CTableLanguageObject(CTable* owner) noexcept : CLanguageCompanion(owner) {}

// The cast holds because the constructor accepts only a CTable as owner.
CTable& CTableLanguageObject::Owner() const noexcept { return *static_cast<CTable*>(pOwner()); }

// Places below 9 answer 0. With 12 list operations, places 9 to 20 are theirs and 21 is the first
// table operation. The last, at 151, destroys this object, so no member may be used after the
// call.
intptr_t CTableLanguageObject::nCall(uint32_t place, const SOperationWords& words) noexcept {
  if (place < kFirstListPlace) return 0;
  const size_t list = place - kFirstListPlace;
  if (list < kListOperationCount) return kListOperations[list](Owner(), words);
  const size_t table = list - kListOperationCount;
  return table < kTableOperationCount ? kTableOperations[table](Owner(), words) : 0;
}

CLanguageCompanion* CTable::pMakeCompanion() noexcept { return pNewKnownCompanion<CTableLanguageObject>(this); }
