#pragma once
// ITableCellHost: what the controls living in a table's columns (its cell
// editors and the controls its cells are drawn with) ask of the table:
// the row being painted, a value taken into a cell, the focus moved to
// one of them, a redraw, the context menu of one of their windows.
#include <cstdint>

#include "platform/ui/Types.h"

class CField;
class CFieldPainter;
class CPaintContext;
class CTypedValue;

class ITableCellHost {
 public:
  // The object that holds the table and paints behind it.
  virtual CField* pGetContainer() noexcept = 0;
  // The value goes into the cell through its column's conversion; 0 when
  // the cell cannot be written (the add-row placeholder, no such cell).
  virtual int32_t bSetCellValue(int32_t column, int32_t row, CTypedValue* value) noexcept = 0;
  // A field's value (an empty text when it gives none); false without one.
  virtual bool GetFieldValue(CField* field, CTypedValue* value) noexcept = 0;
  // While a row is painted: whether it is the hot row, a greyed row
  // (row flag 0x80), the current row in edit. False outside painting.
  virtual bool bPaintingRememberedRow() noexcept = 0;
  virtual bool bPaintingGreyedRow() noexcept = 0;
  virtual bool bPaintingEditedRow(int32_t row) noexcept = 0;
  // The table gives no colour of its own: the omitted-value marker.
  virtual CTypedValue* GetNoColour(CTypedValue* value) noexcept = 0;
  // The cells' x offset from the client origin; with rows of their own
  // heights, the current row's height (1 without one) and its difference
  // from the default height; 0 when every row has the default height.
  virtual int32_t nCurrentRowOffsets(int32_t* xOffset, int32_t* heightDifference) noexcept = 0;
  // One more reference on the table; answers the count it made.
  virtual uint32_t AddRefHost() noexcept = 0;
  // The painter a cell control draws through: the table's, while it
  // paints or when its window is shown; null otherwise.
  virtual CFieldPainter* pGetCellPainter(CPaintContext* context, const platform::ui::Rect* rect,
                                         uint32_t flags) noexcept = 0;
  // The context-menu message of a window inside the table.
  virtual int32_t OnCellContextMenu(platform::ui::Hwnd window, int32_t packedPoint) noexcept = 0;
  virtual void FocusCellControl(CField* field) noexcept = 0;
  virtual void Redraw() noexcept = 0;
  // The rectangle, moved to each visible row's origin, is invalidated.
  virtual void InvalidateInRows(const platform::ui::Rect& rect, uint32_t flags) noexcept = 0;

 protected:
  ~ITableCellHost() = default;
};
