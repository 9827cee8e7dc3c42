#pragma once
// The edit field a table lays over its sort column's title while the user
// searches: its text changes search the table, and Tab, Enter and Esc are
// the table's.
#include "controls/standard/edit/Edit.h"

class CTable;

class CTableSearchBox final : public CEdit {
 public:
  explicit CTableSearchBox(CTable* table) noexcept : table_(table) {}
  // The table is going: the box answers to nobody.
  void ForgetTable() noexcept { table_ = nullptr; }
  CTable* pTable() const noexcept { return table_; }
  bool bRunEvent(uint32_t event) noexcept override;
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;

 private:
  CTable* table_;
};
