#pragma once
// The language's resets of the fields inside a field, or of a window's
// group, by name.
#include <cstdint>

class CXError;

// The mode the language's reset passes to the window's resets.
inline constexpr int32_t kResetMode = 2;
// The field of the name in the current window ("window.field" names one in
// another window) when it holds other fields (a pane or a group box): every
// field inside it; else the current window's group of that name: its
// members. 10144 is raised when there is no such field or group, or the
// field holds none.
void ResetElement(const char16_t* name, CXError* error) noexcept;
