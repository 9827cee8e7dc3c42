/*
 * Stores copies of errors with two handles each; the list's own destruction frees neither, so
 * FreeSavedErrors must run before the list goes.
 */
#include "vm/builtins/pendingcalls/SavedErrors.h"

#include <new>

#include "common/errors/CXError.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

bool bSaveError(CSavedErrorList& list, const CXError& error, SRegisteredHandle first,
                SRegisteredHandle second) noexcept {
  auto* copy = new (std::nothrow) CXError(error);
  if (!copy) return false;
  try {
    list.push_back({copy, {first, second}});
    return true;
  } catch (...) {
    // The list did not take the copy, so it is still owned here.
    delete copy;
    return false;
  }
}

void FreeSavedErrors(CSavedErrorList& list) noexcept {
  const auto pfnFree = InterpreterHooks().FreeRegisteredHandle;
  for (SSavedError& saved : list) {
    for (const SRegisteredHandle& handle : saved.handles)
      if (handle.nId > 0 && pfnFree) pfnFree(handle.nId, handle.nValue);
    delete saved.pError;
  }
  list.clear();
}
