#pragma once

// Binds the virtual machine's own copy of the common library's typed value
// to this machine's conversion, conversion release and division, so typed
// values convert and divide inside the machine. Run once when the library
// is loaded; binding again is harmless.
void BindOwnValueOperations() noexcept;
