#pragma once
// A stack entry that is cleared when it goes out of scope.
#include "vm/types/state/StackEntry.h"

struct CTempEntry {
  CStackEntry entry;
  CExecContext* pContext;
  explicit CTempEntry(CExecContext* pGiven) : pContext(pGiven) { entry.SetEmpty(); }
  CTempEntry(const CTempEntry&) = delete;
  CTempEntry& operator=(const CTempEntry&) = delete;
  ~CTempEntry() { entry.Clear(pContext); }
};
