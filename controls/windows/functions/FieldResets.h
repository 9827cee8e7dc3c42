#pragma once
// Fields put back to their initial value: the value their description
// gave them, or the one the code stored since as the initial value.
#include <cstdint>

class CField;
class CWindow;
class CXError;

// The field's value becomes its initial value (an empty text without one).
void ResetFieldValue(CField& field) noexcept;
// Every field of the window.
void ResetWindowFields(CWindow& window) noexcept;
// The field of the name in the current window ("window.field" names one in
// another window) when it holds other fields (a pane or a group box): every
// field inside it; 10144 is raised when there is no such field or it
// holds none.
void ResetElement(const char16_t* name, CXError* error) noexcept;
