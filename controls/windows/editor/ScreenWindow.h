#pragma once
// The full-screen windows the library makes without a description (the
// field editor and the combo's drop-down) share how they are made.
class CField;
class CWindow;

// Makes the window's system window over the whole screen, hidden, owned
// by the window of the field it serves and not one of the application's
// windows; false when the system window cannot be made.
bool bMakeScreenWindow(CWindow& window, const CField& owner) noexcept;
