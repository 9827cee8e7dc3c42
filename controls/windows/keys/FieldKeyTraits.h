#pragma once
// What a field's kind and state say about the keys it keeps: edit fields
// that are multi-line, that take Enter or type Tab (their control asks for
// those keys in its dialog code) or whose input-history list is open, check boxes that move between their
// options by Tab, combos and calendars whose list is open, buttons.
#include <cstdint>

class CField;

inline constexpr uint32_t kCalendarFieldKind = 47;

bool bIsFieldOfKind(CField* field, uint32_t kind) noexcept;
bool bIsMultilineEdit(CField* field) noexcept;
bool bEditTakesEnter(CField* field) noexcept;
bool bEditTypesTab(CField* field) noexcept;
bool bListIsOpen(CField* field, uint32_t kind) noexcept;
// An edit field whose input-history list is open: it serves the keys of
// that list itself.
bool bHistoryListIsOpen(CField* field) noexcept;
// A check box whose Tab moves between its options keeps Tab while an
// option follows in that direction.
bool bOptionsTakeTab(CField* field, bool backwards) noexcept;
// A cell editor of a table: the table moves between its cells by keys.
bool bIsTableCellEditor(CField* field) noexcept;
