#pragma once
// The language object of one table row, TBL_X[n]: its members are the
// row's cells, reached by their column's name (TBL_X[n].COL_Y), each the
// same kind of cell object as COL_Y[n]. Another name is a control repeated
// on every row (TBL_X[n].CONTROL), answered by a row element that the row
// keeps until the next such name. The row keeps the cells it handed out
// until it goes, and a reference on its table.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"

class CTable;

class CTableRowObject : public CLanguageObject, public IFieldWindowPart {
 public:
  // A row with one reference for the caller; null without memory.
  static CTableRowObject* pMake(CTable* table, int32_t row) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }
  uint32_t nGetControlType() noexcept override;
  int32_t nRow() const noexcept { return row_; }

  // 0: the table's name and the row number from 1, "name[n]".
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  // 1: the row's texts, its cells' separated by tabs (read only).
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // 10: the row's height, as a list row's (ListRowObject.h).
  ILanguageObject* SetProperty10(CTypedValue* value) noexcept override;
  int32_t nGetHeightDirect() noexcept override;
  // 20 the text colour, 21 the background of every cell of the row (-3:
  // the table's); read from the row's first cell, -1 when it has none.
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // 22 and 211: the row's state as for a list's row.
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty211(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty211(CTypedValue* out) noexcept override;
  // The font properties: every cell of the row takes the font (and its
  // colour unless omitted); read from the row's first cell.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  // The cell of the column of that name in the row, else the row element of
  // the repeated control of that name; null for neither.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;

 protected:
  CTableRowObject(CTable* table, int32_t row) noexcept;
  ~CTableRowObject() override;

 private:
  CTable* table_;
  int32_t row_;
  // The cells handed out, by column number.
  std::vector<std::pair<int32_t, ILanguageObject*>> cells_;
  ILanguageObject* element_ = nullptr;
  std::unique_ptr<FontDescription> font_;

  ILanguageObject* pRowElement(const char16_t* name) noexcept;
};
