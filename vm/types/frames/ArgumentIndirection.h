#pragma once
// Arguments that designate a caller's slot (indirections, code 74): a call
// made for a caller that waits for it gives each argument this way, so that
// a parameter passed by reference gives its final value back to the slot.
#include <cstdint>

#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/Variable.h"

class CExecContext;
class CXError;

// An indirection that designates no slot is refused as a missing argument.
constexpr uint32_t kErrIndirectionToNothing = 1083;

// Replaces *pTarget (dead on entry) by a duplicate of what the indirection
// designates, with a reference on what it holds; false with the error set
// when it designates nothing.
bool FollowIndirection(const CStackEntry& entry, CStackEntry* pTarget, CXError* pError) noexcept;

// Binds a parameter from what the indirection designates: bind binds the
// value and answers the local it made (null on failure) or the caller's
// own variable (a designated variable reference). A local made for a
// parameter passed by reference gives its final value back to the
// designated slot when its storage is freed.
template <class FBind>
bool bBindThroughIndirection(const CStackEntry& argument, bool bByReference, CExecContext* pContext,
                             CXError* pError, FBind bind) noexcept {
  CStackEntry value;
  if (!FollowIndirection(argument, &value, pError)) return false;
  const bool bOfCaller = value.nKind() == kSlotVariable || value.nKind() == kSlotVariableRef;
  CVariable* pLocal = bind(&value);
  value.Clear(pContext);
  if (pLocal && bByReference && !bOfCaller) pLocal->SetResultSlot(argument.pDesignatedSlot());
  return pLocal != nullptr;
}
