#pragma once
// How the language functions on windows find their window or field: the
// current window (the one whose code runs), the main window (the first
// window of the application still open), a window by name, a field of the
// current window by name.
#include <cstdint>

#include "common/text/TextCompare.h"

class CField;
class CWindow;

// How window and field names are compared (nCompareText): white space at
// both ends and punctuation ignored.
inline constexpr uint32_t kCompareNames = kCmpTrimSpaces | kCmpIgnorePunctuation;

// Whether the window's alias (or name) or its own name is the name,
// case and accents ignored.
bool bNamed(CWindow* window, const char16_t* name) noexcept;
CWindow* pGetCurrentWindow() noexcept;
CWindow* pGetMainWindow() noexcept;
// The current window, else the main window.
CWindow* pGetCurrentOrMainWindow() noexcept;
// Null for a null name; for an empty name the current window, else the
// main window; else the open window whose name or alias is the name
// (letter case and marks ignored), the current window first.
CWindow* pFindWindow(const char16_t* name) noexcept;
// Null for a null name or when none is found; the current window for an
// empty name; else the field of that name in the current window (a name
// "window.field" looks in that window).
CField* pFindFieldInCurrentWindow(const char16_t* name) noexcept;
