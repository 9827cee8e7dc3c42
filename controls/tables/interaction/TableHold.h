#pragma once
// Keeps a table alive while one of its entry points runs: any event may
// close the window, which releases its fields.
#include "controls/tables/table/Table.h"

class CTableHold {
 public:
  explicit CTableHold(CTable* table) noexcept : table_(table) { table_->nAddReference(); }
  ~CTableHold() { table_->nReleaseReference(); }
  CTableHold(const CTableHold&) = delete;
  CTableHold& operator=(const CTableHold&) = delete;

 private:
  CTable* table_;
};
