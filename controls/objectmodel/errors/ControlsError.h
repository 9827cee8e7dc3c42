#pragma once
// Error objects made by the control library: they carry its component number
// (1), which decides whether a data-access item follows a copy. Also the
// library's one pending error: a failure with no caller to report to is
// stored there, and the property road hands it to the next caller.
#include <cstdint>

struct ModuleInfo;
class CXError;

// An empty error of the control library.
CXError* pNewControlsError() noexcept;
// A copy of another error, made by the control library.
CXError* pCopyControlsError(CXError* source) noexcept;
// A copy of another error handed to the virtual machine (component 0).
CXError* CXErrorForVM(CXError* source) noexcept;
// An error set from a module's table with its parameters; it carries that
// module's component number.
CXError* pNewModuleError(const ModuleInfo* module, uint32_t code, ...) noexcept;

// Fills an error with one of the library's errors and its parameters.
void RaiseControlsError(CXError* error, uint32_t code, ...) noexcept;

// The pending error.
bool bHasPendingError() noexcept;
// Stores a new error of the library as pending, only when none is.
void SetPendingError(uint32_t code, ...) noexcept;
// Stores a copy of another component's error as pending, only when none is.
void SetPendingErrorCopy(CXError* source) noexcept;
// Takes the pending error out of its slot (null when none); the caller owns it.
CXError* pTakePendingError() noexcept;
// Takes the pending error into `error` unless that already holds one (the
// pending error is dropped then); true when there was one.
bool bTakePendingErrorInto(CXError* error) noexcept;
