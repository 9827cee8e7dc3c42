#pragma once
// The language object of one table cell, COL_X[row]: it holds the table,
// the row and the column and turns the cell's property reads and writes
// into the table's per-cell operations; the column's own properties pass
// to the column.
#include <cstdint>
#include <memory>

#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/LanguageObject.h"
#include "controls/objectmodel/windows/FieldWindowPart.h"
#include "platform/ui/Types.h"

class CTable;
class CTableColumn;

class CIndexedObject54 : public CLanguageObject, public IFieldWindowPart {
 public:
  static constexpr uint32_t kControlType = 54;
  static constexpr uint32_t kObjectKind = 53;
  // The row that stands for the table's current row until the first write.
  static constexpr int32_t kCurrentRowMark = 0x7fffffff;

  // A cell with one reference for the caller; null without memory. The
  // cell keeps a reference on the table (null: a detached cell).
  static CIndexedObject54* pMake(CTable* table, int32_t row, int32_t column) noexcept;
  // The creator of kind 54: a detached cell.
  static int32_t nCreate(IFieldWindowPart** out) noexcept;

  ILanguageObject* pGetLanguageObject() noexcept override { return nAddReference(); }
  void AddReference() noexcept override { nAddReference(); }
  void Release() noexcept override { nReleaseReference(); }

  uint32_t nGetControlType() noexcept override { return kObjectKind; }
  int32_t nRow() const noexcept { return row_; }
  int32_t nColumn() const noexcept { return column_; }

  // 0: the column's name and the row number from 1, "name[n]".
  ILanguageObject* GetProperty0(CTypedValue* out) noexcept override;
  // 1: the cell's value; reading a row without one gives an empty text
  // of the column's value type.
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // 20 the text colour, 21 the background; -1 when the cell has none.
  ILanguageObject* SetProperty20(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty20(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;
  // 22: the cell's own state (4 greyed, 5 read-only), else its column's.
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty22(CTypedValue* out) noexcept override;
  // 157: the merge with the next column (1), the cell below (4), none (0).
  ILanguageObject* SetProperty157(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty157(CTypedValue* out) noexcept override;

  // The cell's font: its own, else its row's; none without a row. The
  // font properties read and write it through these.
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;

  // Direct reads: the state, the left and top edges and the height of the
  // cell in the table, the column's width and its visibility.
  int32_t nGetStateDirect() noexcept override;
  int32_t nGetXDirect() noexcept override;
  int32_t nGetYDirect() noexcept override;
  int32_t nGetHeightDirect() noexcept override;
  int32_t nGetWidthDirect() noexcept override;
  int32_t bGetExistsDirect() noexcept override;

  // 46: the cell as the table shows it.
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  void GetValueDirect(IValueReceiver* receiver) noexcept override;

  // Properties the cell keeps for itself: the value written, else the
  // default (an empty text, 0 for 56 and 57, -1 for 175; for 164 a combo
  // column's own list).
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override { return KeepValue(4, value); }
  ILanguageObject* GetProperty4(CTypedValue* out) noexcept override { return GetKept(4, out); }
  ILanguageObject* SetProperty16(CTypedValue* value) noexcept override { return KeepValue(16, value); }
  ILanguageObject* GetProperty16(CTypedValue* out) noexcept override { return GetKept(16, out); }
  ILanguageObject* SetProperty56(CTypedValue* value) noexcept override { return KeepValue(56, value); }
  ILanguageObject* GetProperty56(CTypedValue* out) noexcept override { return GetKept(56, out); }
  ILanguageObject* SetProperty57(CTypedValue* value) noexcept override { return KeepValue(57, value); }
  ILanguageObject* GetProperty57(CTypedValue* out) noexcept override { return GetKept(57, out); }
  ILanguageObject* SetProperty59(CTypedValue* value) noexcept override { return KeepValue(59, value); }
  ILanguageObject* GetProperty59(CTypedValue* out) noexcept override { return GetKept(59, out); }
  ILanguageObject* SetProperty164(CTypedValue* value) noexcept override { return KeepValue(164, value); }
  ILanguageObject* GetProperty164(CTypedValue* out) noexcept override { return GetKept(164, out); }
  ILanguageObject* SetProperty165(CTypedValue* value) noexcept override { return KeepValue(165, value); }
  ILanguageObject* GetProperty165(CTypedValue* out) noexcept override { return GetKept(165, out); }
  ILanguageObject* SetProperty175(CTypedValue* value) noexcept override { return KeepValue(175, value); }
  ILanguageObject* GetProperty175(CTypedValue* out) noexcept override { return GetKept(175, out); }

  // The column's properties, read and written on the column.
  ILanguageObject* GetProperty2(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty5(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty5(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty7(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty7(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty11(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty17(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty17(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty23(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty23(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty28(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty28(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty73(CTypedValue* value) noexcept override;

 protected:
  CIndexedObject54(CTable* table, int32_t row, int32_t column) noexcept;
  ~CIndexedObject54() override;

  // The row a write goes to: the current-row mark becomes the table's
  // current row once; -1 when nothing is to be written.
  int32_t nWrittenRow() noexcept;
  // The row a read looks at; -1 for none or the unresolved mark.
  int32_t nReadRow() const noexcept;
  // The cell's column; null for a detached cell or a column index
  // outside the table's columns.
  CTableColumn* pColumn() const noexcept;
  CTable* pTable() const noexcept { return table_; }

 private:
  ILanguageObject* KeepValue(uint32_t property, CTypedValue* value) noexcept;
  ILanguageObject* GetKept(uint32_t property, CTypedValue* out) noexcept;
  void SetColour(uint32_t property, CTypedValue* value) noexcept;
  void GetColour(bool text, CTypedValue* out) noexcept;
  // The cell's place in the table; empty without a row or a column.
  platform::ui::Rect CellRect() noexcept;

  CTable* table_;
  int32_t row_;
  int32_t column_;
  // The description the font read hands out, made on first use.
  std::unique_ptr<FontDescription> font_;
};

// Installs the detached cell as the creator of kind 54.
void InstallCellObjectKind() noexcept;
