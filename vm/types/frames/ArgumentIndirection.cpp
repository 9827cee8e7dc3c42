/*
 * Resolves an argument that designates a slot into a duplicate of that slot's entry, or into an
 * empty entry with an error.
 */
#include "vm/types/frames/ArgumentIndirection.h"

#include "vm/types/variablemodel/VariableErrors.h"

bool FollowIndirection(const CStackEntry& entry, CStackEntry* pTarget, CXError* pError) noexcept {
  const CStackEntry* pDesignated = entry.pDesignatedSlot();
  if (!pDesignated) {
    pTarget->SetEmpty();
    SetVmError(pError, kErrIndirectionToNothing);
    return false;
  }
  pTarget->Duplicate(*pDesignated);
  return true;
}
