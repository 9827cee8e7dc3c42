#pragma once
// The device's hardware keys bound to language procedures: the key is taken
// from the system's shell and registered on the library's device-service
// window, which runs the bound procedure, in the code context it was bound
// from, when the key is released.
#include <cstdint>

class CXError;

// Binds the procedure of that name (an empty name removes the binding) to
// the key and registers the key; 10350 when the system refuses it. Whether
// the key is registered.
bool bSetHardwareKey(void* context, int32_t key, const char16_t* procedure, CXError* error) noexcept;
// Frees every key and the service window (when the library ends).
void ReleaseHardwareKeys() noexcept;
