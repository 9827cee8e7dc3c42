#pragma once
// Errors kept aside for later, each with the two handles it keeps
// registered with the virtual machine. Freeing the list gives the handles
// back through the machine's handle release and destroys the errors.
#include <vector>

#include "vm/interpreter/context/ExecContext.h"

class CXError;

struct SSavedError {
  CXError* pError = nullptr;  // owned
  SRegisteredHandle handles[2] = {};
};
using CSavedErrorList = std::vector<SSavedError>;

// Appends a copy of the error with its handles; false without memory (the
// handles then stay with the caller).
bool bSaveError(CSavedErrorList& list, const CXError& error, SRegisteredHandle first,
                SRegisteredHandle second) noexcept;
// Releases the handles of every saved error (those of an id above 0),
// destroys the errors and empties the list.
void FreeSavedErrors(CSavedErrorList& list) noexcept;
