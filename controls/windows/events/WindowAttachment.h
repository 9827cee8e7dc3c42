#pragma once
// A window and its code context: while the window is open, the code that
// runs in its context names its fields by their names.
class CWindow;

// Attaches the window to its code context (nothing without one).
void AttachWindowToCode(CWindow& window) noexcept;
// Detaches it again, when the window goes.
void DetachWindowFromCode(CWindow& window) noexcept;
