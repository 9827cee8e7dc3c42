#pragma once
// The language object of one table cell, table[row, column]: it holds the
// table, the row and the column and turns the cell's property reads and
// writes into the table's per-cell operations.
#include <cstdint>

#include "controls/objectmodel/language/LanguageObject.h"

class CTable;

class CIndexedObject54 : public CLanguageObject {
 public:
  static constexpr uint32_t kObjectKind = 53;
  // The row that stands for the table's current row until the first write.
  static constexpr int32_t kCurrentRowMark = 0x7fffffff;

  // A cell with one reference for the caller; null without memory. The
  // cell keeps a reference on the table (null: a detached cell).
  static CIndexedObject54* pMake(CTable* table, int32_t row, int32_t column) noexcept;

  uint32_t nGetControlType() noexcept override { return kObjectKind; }
  int32_t nRow() const noexcept { return row_; }
  int32_t nColumn() const noexcept { return column_; }

  // 0: the column's name and the row number from 1, "name[n]".
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  // 20 the text colour, 21 the background; -1 when the cell has none.
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // 157: the merge with the next column (1), the cell below (4), none (0).
  ILanguageObject* SetProperty157(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty157(CTypedValue* out) noexcept override;

 protected:
  CIndexedObject54(CTable* table, int32_t row, int32_t column) noexcept;
  ~CIndexedObject54() override;

 private:
  // The row a write goes to: the current-row mark becomes the table's
  // current row once; -1 when nothing is to be written.
  int32_t nWrittenRow() noexcept;
  // The row a read looks at; -1 for none or the unresolved mark.
  int32_t nReadRow() const noexcept;
  void SetColour(uint32_t property, CTypedValue* value) noexcept;
  void GetColour(bool text, CTypedValue* out) noexcept;

  CTable* table_;
  int32_t row_;
  int32_t column_;
};
