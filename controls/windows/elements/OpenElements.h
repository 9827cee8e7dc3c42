#pragma once
// The language elements of the control library that open a window by name:
// element 1 opens the application's first window, element 11 any other. The
// window's description is asked of the machine by the window's name, the
// window gets a code context below the calling code's, and it opens and
// runs modally; the call's result is the window's return value.
#include <cstdint>

class CComponentBase;

// The element numbers the machine calls.
inline constexpr uint32_t kElementOpenFirstWindow = 1;
inline constexpr uint32_t kElementOpenWindow = 11;

// The handlers: the machine's call record, the library object (whose error
// object takes the call's error), the name argument's pointer.
void OpenFirstWindowHandler(void* call, CComponentBase* library, void** arguments);
void OpenWindowHandler(void* call, CComponentBase* library, void** arguments);
