#pragma once
// CTableInputHandler: the table's input handler, the list box's with the
// cell area's taps, the double tap, the table's keys and its window's
// destruction. Kinds of table derive theirs from it.
#include <cstdint>

#include "controls/lists/listbox/ListBoxCompanions.h"

class CTable;

class CTableInputHandler : public CListBoxHandler {
 public:
  explicit CTableInputHandler(CTable* table) noexcept;
  WindowHandler pRoutineFor(uint32_t message) noexcept override;
  int32_t OnPointerMove(CFieldEvent& event) noexcept override;
  int32_t OnButtonUp(CFieldEvent& event) noexcept override;
  int32_t OnKeyDown(CFieldEvent& event) noexcept override;
  int32_t OnButtonDown(CFieldEvent& event) noexcept override;
  // The field's double-click action, then the second press as a press.
  int32_t OnDoubleClick(CFieldEvent& event) noexcept override;

 private:
  CTable* table_;
};
