#pragma once
// CTablePainter: draws a table through the field's painting path: the
// visible rows under the header, each cell by its column in the cell's
// rectangle with the grid lines at its right and bottom edges, then the
// header band with the column titles in display order.
#include <cstdint>
#include <string>
#include <vector>

#include "controls/lists/companions/FieldPainter.h"
#include "controls/tables/appearance/TableHeader.h"
#include "platform/ui/Types.h"

class CComboPainter;
class CImageInterface;
class CTableAppearance;
class CTable;
class CTableColumn;
class CTableFrame;
class CTextStyle;
struct STableCell;

class CTablePainter final : public CFieldPainter {
 public:
  explicit CTablePainter(CTable* table) noexcept;
  void Paint(CPaintContext& context) noexcept override;
  // One row with its top-left corner at (x, y): each visible cell in
  // display order, its background, its content and its grid lines.
  void PaintRow(int32_t row, CPaintContext& context, int32_t x, int32_t y) noexcept;
  // The selector at the left of a row, with the current row's arrow.
  void PaintRowSelector(CPaintContext& context, int32_t row, const platform::ui::Rect& rect, bool selected) noexcept;
  void DrawSelectorArrow(CPaintContext& context, int32_t cx, int32_t cy) noexcept;
  // The row's background (none for a row some of whose cells lie under
  // a merged cell above), and the cells' background past the last column.
  void PaintRowBackgrounds(CPaintContext& context, int32_t row, const platform::ui::Rect& line) noexcept;
  void FillRowEnd(CPaintContext& context, const platform::ui::Rect& line, int32_t x) noexcept;
  // The image frames over a selected row or the current row; false when
  // none was drawn.
  bool PaintRowFrames(CPaintContext& context, int32_t row, const platform::ui::Rect& line, bool selected,
                      bool focus) noexcept;
  bool PaintSelectionFrame(CPaintContext& context, int32_t row, const platform::ui::Rect& line) noexcept;
  bool PaintCurrentRowFrame(CPaintContext& context, int32_t row, const platform::ui::Rect& line) noexcept;
  // The frame over the row but for its cells merged downwards, then over
  // each merged cell that starts in the row.
  void PaintMergedRowFrame(CPaintContext& context, int32_t row, const platform::ui::Rect& line,
                           CTableFrame& frame) noexcept;
  // An image drawn into a cell's rectangle (field coordinates), scaled to
  // fit it and centred, not outside it.
  static void DrawCellImage(CPaintContext& context, CImageInterface* image, const platform::ui::Rect& rect) noexcept;
  // The appearance's row image behind a row neither selected nor current.
  bool PaintRowImage(CPaintContext& context, int32_t row, const platform::ui::Rect& line) noexcept;
  // A transparent cell draws no background of its own.
  void PaintCell(CPaintContext& context, int32_t row, CTableColumn& column, int32_t number,
                 const platform::ui::Rect& cell, bool selected, bool transparent) noexcept;
  void PaintCellContent(CPaintContext& context, int32_t row, CTableColumn& column, int32_t number,
                        platform::ui::Rect inner, const CTextStyle* style) noexcept;
  void PaintCellLines(CPaintContext& context, const platform::ui::Rect& cell) noexcept;
  // A grid line along the rows from (x, y), and one down the rows just
  // left of x.
  void DrawRowLine(CPaintContext& context, int32_t x, int32_t y, int32_t length) noexcept;
  void DrawColumnLine(CPaintContext& context, int32_t x, int32_t y, int32_t height) noexcept;
  // The same in the line colours of given looks.
  static void DrawRowLine(CPaintContext& context, const CTableAppearance& look, int32_t x, int32_t y,
                          int32_t length) noexcept;
  static void DrawColumnLine(CPaintContext& context, const CTableAppearance& look, int32_t x, int32_t y,
                             int32_t height) noexcept;
  // The column lines' colour: the looks' own, else the field's background
  // (unset when neither is set).
  static uint32_t nColumnLineColour(const CTableAppearance& look) noexcept;
  // Every column's title (column -1) or one column's.
  void PaintHeader(CPaintContext& context, int32_t column) noexcept;
  void PaintHeaderCells(CPaintContext& context, int32_t column) noexcept;
  void PaintHeaderCell(CPaintContext& context, const platform::ui::Rect& cell, CTableColumn& column,
                       int32_t number) noexcept;
  // The header beyond the last title, from x.
  void FillHeaderEnd(CPaintContext& context, int32_t x) noexcept;
  // The header's menu button, pressed while the header mouse holds it.
  void PaintHeaderMenuButton(CPaintContext& context) noexcept;
  // The left and top edges that make the button look pressed.
  void DrawPressedEdges(CPaintContext& context, const platform::ui::Rect& rect) noexcept;
  // The totals area: its shown rows stacked from one pixel in, between
  // grid lines above and below, each with its caption.
  void PaintTotals(CPaintContext& context, const platform::ui::Rect& rect) noexcept;
  // One calculation row: each visible column's value in its mask, with
  // the column line at its right edge.
  void PaintCalculationRow(const std::vector<STableCell>& cells, const std::vector<std::u16string>& masks,
                           CPaintContext& context, const platform::ui::Rect& rect) noexcept;
  // A totals row's caption, left of the first column that shows a total.
  void PaintTotalsCaption(CPaintContext& context, int32_t operation, const platform::ui::Rect& rect) noexcept;
  // Over the title where a dragged column would drop.
  void PaintDropIndicator(CPaintContext& context) noexcept;

 private:
  bool PaintRows(CPaintContext& context, const platform::ui::Rect& field) noexcept;
  bool bRowCoveredFromAbove(int32_t row) noexcept;
  bool bIsFocusRow(int32_t row) noexcept;
  bool bCellDrawnGreyed(int32_t row, int32_t column) noexcept;
  // A cell's text colour: grey when drawn greyed, else its style's.
  uint32_t nCellTextColour(int32_t row, int32_t column, const CTextStyle* style) noexcept;
  // A combo column draws its cells through its combo's painter.
  static CComboPainter* pComboPainterOf(CTableColumn& column) noexcept;
  static int32_t PaintComboButton(CPaintContext& context, CComboPainter& painter, const platform::ui::Rect& inner,
                                  bool greyed) noexcept;
  static platform::ui::Rect Shifted(const platform::ui::Rect& rect, int32_t dx, int32_t dy) noexcept;
  CTable* table_;
  CTableHeader header_;
  uint32_t inPaint_ = 0;
};
