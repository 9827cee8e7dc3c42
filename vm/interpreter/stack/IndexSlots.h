#pragma once
// The indexes an element operation takes, handed over as one slot.
#include <cstdint>

#include "vm/types/state/StackEntry.h"

// Calls operation with the indexes as one slot: one index as itself,
// several as a list over the index slots, which stay the caller's.
template <class Operation>
auto OnIndexes(uint32_t nIndexes, const CStackEntry* pIndexes, Operation operation) noexcept {
  if (nIndexes == 1) return operation(pIndexes[0]);
  CStackEntry list{};
  SetList(list, kSlotList, const_cast<CStackEntry*>(pIndexes), nIndexes);
  list.m_nOwns = 0;
  return operation(static_cast<const CStackEntry&>(list));
}
