#pragma once
// The focus a window gives when it opens: its first field in tab order.
class CWindow;

// F is the first field in tab order of the window's container, or of all
// its fields when that one is missing or read-only; F takes the focus with
// its entry events, else the window itself takes it.
void SetInitialFocus(CWindow& window) noexcept;

// At opening: the initial focus unless a field of the window has it
// already (its initialisation code gave it) or a focus request waits.
void GiveOpeningFocus(CWindow& window) noexcept;
