#pragma once
// The date picker of the language: a modal window holding one calendar,
// which answers the date the user validates in it.
#include <string>

class CWindow;

// The plain window the calendar is shown in, owned by the current window
// and taking its background colour; null when it cannot be made.
CWindow* pCreateDateSelectorWindow() noexcept;
// The date validated in the calendar (8 characters, year, month, day),
// empty when the window is closed without one. The calendar starts at
// `initial` when it is not empty; an empty title takes the current
// window's.
std::u16string pszPickDate(const std::u16string& initial, const std::u16string& title) noexcept;
