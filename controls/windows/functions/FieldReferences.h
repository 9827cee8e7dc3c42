#pragma once
// Fields named by the language: "field", "window.field", and the elements
// of field arrays ("BTN[3]" for an array whose fields are named with an
// index in brackets, "OPT_2" for one named with an underscore).
#include <cstdint>
#include <string>

#include "platform/ui/Types.h"

class CField;
class CTableColumn;
class CWindow;

// The index-th (1-based) element of the array that the field belongs to:
// "base[index]" when the field's name holds a "[", else (or when that
// finds nothing) "name_index"; null when there is none.
CField* pArrayElement(CField& field, int32_t index) noexcept;
// How many elements the field has: a list-type field its rows; else how
// many elements "base[1]", "base[2]", ... its array has, up to the first
// missing one (1 for a field of no array).
int32_t nCountArrayElements(CField& field) noexcept;
// Whether the name designates a field of the current window (or of the
// window it names), or another element of the current window: a table's
// column, a group, a menu option.
bool bFieldExists(const char16_t* name) noexcept;
// The name of the window's first field in tab order; empty when none.
const char16_t* pszFirstFieldName(CWindow& window) noexcept;
// The window's current field; for a table editing a cell, the cell's
// field of its column.
CField* pGetCurrentFieldOfWindow(CWindow& window) noexcept;
// The field's system window (0: none).
platform::ui::Hwnd pGetFieldHwnd(CField& field) noexcept;
// The 1-based index of the focused field: for a table (or the cell editor
// it hosts) its selected row + 1 (0 without one); for a box of options
// its focused option + 1 (0 without one); for another field its
// index in its array, the number after the last "[" (else after the last
// "_") of its name, 0 for none.
int32_t nGetFocusedArrayIndex() noexcept;
// The index in the name of the field that opened the current window (a
// popup), after its last "[" (else "_"), when the name before it is an
// edit field or a looping container of that window; else 0.
int32_t nGetCurrentArrayIndex() noexcept;
// The name the language gives the field from the current window: its own
// name (a table's cell: its column's), "window.name" for a field of
// another window, empty when no window is open.
std::u16string FullFieldName(CField& field);
// The field that has the focus: the field of the focused system window,
// the current window's current field when the focus is on that window or
// on no field, the main window's current field when nothing has it; null
// for none.
CField* pGetFocusedField() noexcept;
// The field's container as the language names it: a window's parent
// window, another field's window; null for none.
CField* pGetContainer(CField& field) noexcept;
// The column of that name of a table of the current window; null for none.
CTableColumn* pColumnOfCurrentWindow(const char16_t* name) noexcept;
// Requests the focus for the field and moves it there now, or (kind 2)
// once the running code has ended.
void GiveFocusByRequest(CField& field, int32_t kind) noexcept;
