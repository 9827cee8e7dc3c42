#pragma once
// The device's hardware keys bound to language procedures: the key is taken
// from the system's shell and registered on a device-service window inside
// the current window, which runs the bound procedure, in the code context
// it was bound from, when the key is released. The keys go back to the
// system when that window is destroyed.
#include <cstdint>

#include "platform/ui/Types.h"

class CXError;

// Binds the procedure of that name (an empty name removes the binding) to
// the key and registers the key for the window; 10350 when the system
// refuses it. Whether the key is registered (never without a window).
bool bSetHardwareKey(platform::ui::Hwnd window, void* context, int32_t key, const char16_t* procedure,
                     CXError* error) noexcept;
// Frees every key and the service windows (when the library ends).
void ReleaseHardwareKeys() noexcept;
