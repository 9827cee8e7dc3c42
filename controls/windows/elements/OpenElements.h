#pragma once
// The language elements of the control library that open a window from its
// open text ("[alias =] name [, top [, left]]"): element 1 opens it
// modally, the application's first window included, and element 11 opens
// another window the same way for the machine. The window's description is
// asked of the machine by its name, the window gets a code context below
// the calling code's, and it opens and runs modally; the call's result is
// the window's return value.
#include <cstdint>

class CComponentBase;

// The element numbers the machine calls.
inline constexpr uint32_t kElementOpenFirstWindow = 1;
inline constexpr uint32_t kElementOpenWindow = 11;

// The handler of both: the machine's call record, the library object (whose
// error object takes the call's error), the open text argument's pointer.
void OpenWindowModalHandler(void* call, CComponentBase* library, void** arguments);
