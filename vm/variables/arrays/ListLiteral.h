#pragma once
// List values of the evaluation stack: a list of typed values (code 83, as
// list literals make them) or a stack list (139, a counted run of 32-byte
// stack entries). Either may hold further lists. Arrays take their shape
// and elements from them; associative arrays read them as [key, value]
// pairs.
#include <cstdint>

#include "vm/types/state/StackEntry.h"

class CExecContext;
class CXError;

uint32_t nListItemCount(const CStackEntry& entry) noexcept;
bool bIsList(const CStackEntry& entry) noexcept;

// One item of a list as a stack entry: a stack list's own slot, or a typed
// value of a value list loaded into a slot held (and cleared) here. Not
// found past the end, in a list without its block, or when the value
// cannot be loaded; in that last case the loader may have said why.
class CListItem {
 public:
  CListItem(const CStackEntry& list, uint32_t nIndex, CExecContext* pContext, CXError* pError = nullptr) noexcept;
  ~CListItem();
  CListItem(const CListItem&) = delete;
  CListItem& operator=(const CListItem&) = delete;

  bool bFound() const noexcept { return m_pItem != nullptr; }
  // Whether the item's value failed to load with an error of its own,
  // which the reader keeps in place of its own.
  bool bOwnError() const noexcept { return m_bOwnError; }
  const CStackEntry& operator*() const noexcept { return *m_pItem; }

 private:
  CStackEntry m_loaded{};
  const CStackEntry* m_pItem = nullptr;
  CExecContext* m_pContext;
  bool m_bOwnError = false;
};

// The indices an entry gives: a stack list one per item, any other entry
// (a value array included: its items are typed values, not stack entries)
// itself; false when a list's items cannot be read.
bool bIndexEntries(const CStackEntry& entry, const CStackEntry** ppIndices, uint32_t* pnCount) noexcept;
