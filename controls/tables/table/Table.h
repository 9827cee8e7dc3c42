#pragma once
// CTable: the field of control type 9, a grid of rows and columns built on
// the list box. The list box gives it its rows, current row, selection and
// data binding; the table adds the columns, the header, the three footer
// calculation rows and the options its description carries.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/content/ValueRowIndex.h"
#include "controls/objectmodel/component/MessageTexts.h"
#include "controls/objectmodel/containers/LogFontRecord.h"
#include "controls/objectmodel/fields/ControlTypes.h"
#include "controls/tables/table/TableCellHost.h"

class CCheckBoxCell;
class CEdit;
struct FontDescription;
class CTableAppearance;
class CTableRowData;
class CTextStyle;
struct SCellAttributes;
struct STableRowStyle;
class CContextListSource;
class CListRow;
class CPaintContext;
class CTableColumn;
class CWindowFieldList;
class IRowPropertyStore;
class CXError;

// One cell of a row: its value, the cell's own attributes (null until the
// program gives some) and its fit word (0 unmeasured, 1 fits, 2 cut off).
struct STableCell {
  CTypedValue value;
  void* attributes = nullptr;
  int32_t fitWord = 0;
};

// A footer row: sum (kind 0), count (1) or average (2).
struct STableCalculationRow {
  uint32_t flags = 0;
  std::u16string caption;
  std::vector<STableCell> cells;
  int32_t height = -1;  // -1: automatic
  class CTable* owner = nullptr;
  int32_t kind = 0;
};

// One total being computed: a column's sum (operation 0), count (1) or
// average (2), with the number of values added for an average.
struct STableAccumulator {
  int32_t column = 0, operation = 0;
  CTypedValue value, count;
};

class CTable : public CListBox, public IRowValueReader, public ITableCellHost {
 public:
  static constexpr uint32_t kControlType = control_types::kTable;
  static constexpr int32_t kWrittenVersion = 635, kOldestVersion = 605, kNewestVersion = 712;
  static constexpr int32_t kSumRow = 0x7FFF0001, kCountRow = 0x7FFF0002, kAverageRow = 0x7FFF0003;
  static constexpr int32_t kDefaultHeaderHeight = 17;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  CTable() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kTypeNameTable; }
  bool bKeepsFilePlace() noexcept override { return false; }
  const int32_t* pElementList0() noexcept override;
  const int32_t* pElementList1() noexcept override;
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;

  // The table's own block of the description alone.
  bool bWriteTablePart(CBinaryStream& stream) noexcept;
  void ReadTablePart(CBinaryStream& stream) noexcept;
  // The column list of the table block; false with the error pending.
  bool ReadColumnsBlock(CBinaryStream& stream) noexcept;

  // Cell c of a row's cell array of `count` cells; null outside it.
  static STableCell* pCellAt(std::vector<STableCell>& cells, int32_t c) noexcept;
  // A cell array resized to `count` cells: the first cells keep their
  // values, attributes and fit words, the new ones hold an empty text.
  static void ResizeCellArray(std::vector<STableCell>& cells, int32_t count) noexcept;
  // The cells' values and attributes go and the array's memory is freed.
  static void FreeCellArray(std::vector<STableCell>& cells) noexcept;
  // Cell arrays of the column count in `out`, answered (null without
  // memory or, for a row, when the row does not exist): empty cells; the
  // given values, one per column in column order; a row's cells (a new
  // array for row -1) with the given values stored over them; copies of
  // another array's values, without attributes.
  std::vector<STableCell>* pAllocateRowCells(std::vector<STableCell>& out) noexcept;
  std::vector<STableCell>* pMakeRowCellsFromValues(const std::vector<CTypedValue>& values,
                                                   std::vector<STableCell>& out) noexcept;
  std::vector<STableCell>* pFillRowCells(const std::vector<CTypedValue>& values, int32_t row,
                                         std::vector<STableCell>& out) noexcept;
  std::vector<STableCell>* pCopyCellArray(const std::vector<STableCell>* source,
                                          std::vector<STableCell>& out) noexcept;
  // A row's text from its cells: their texts joined by tabs.
  static std::u16string CellsText(const std::vector<STableCell>& cells);
  static int32_t nNoRow() noexcept { return -1; }
  // The calculation row of a reserved row number, else null.
  STableCalculationRow* pCalculationRow(int32_t row) noexcept;

  // Displayed rows: the data rows, the add-row placeholder after them (a
  // row the user starts typing on, with no cells) or else the row being
  // added; with the calculation rows when the band counts with the rows.
  int32_t nDisplayedRowCount() noexcept;
  int32_t nDisplayedRowCountWithCalc() noexcept;
  // The placeholder needs its option, the normal state, an input selection
  // mode and a column taking input (not only check boxes when bound).
  virtual bool bShowsAddRowPlaceholder() noexcept;
  // The placeholder's option; the rows are laid out again and repainted.
  void SetAddRowPlaceholderOption(int32_t option) noexcept;
  bool bIsAddRowPlaceholder(int32_t row) noexcept;
  // The row becomes current and selected; the placeholder becomes current
  // without a mark, as it holds no row yet.
  void SetCurrentItem(int32_t row) noexcept;
  // No displayed row, or only the placeholder.
  bool bIsEmpty() noexcept;
  // The cells of a data row (read from its text into the table's row
  // buffer, valid until the next call), of the row being added or of a
  // calculation row (computed first when pending); null for the
  // placeholder and an absent row.
  std::vector<STableCell>* pGetRowCells(int32_t row) noexcept;
  // The typed value of a cell: null for a negative column or an absent
  // row, the table's spare value for the placeholder.
  CTypedValue* pCellValue(int32_t column, int32_t row) noexcept;
  // The same, null for the placeholder: a cell that can take a value.
  virtual CTypedValue* pWritableCellValue(int32_t column, int32_t row) noexcept;
  std::vector<STableCell> rowCells;
  // The language's row TBL_X[n] (n from 1; a calculation row's number
  // passes while the band exists), with one reference for the caller;
  // null with error 10015 for a row that does not exist.
  ILanguageObject* pGetRowObject(int32_t number, CXError* error) noexcept;
  // The language's object for an existing row, with one reference for the
  // caller (null without memory).
  ILanguageObject* nRowObjectAnswer(int32_t row) noexcept;
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override {
    return pGetRowObject(number, error);
  }

  // Calculations: a read of a calculation row's cell switches its
  // calculation on for the column, computed but not shown.
  static constexpr uint32_t kCalculationActive = 0x1;
  void RequestColumnCalculation(int32_t column, int32_t row) noexcept;
  // Some visible column shows a calculation in the band.
  bool bHasShownColumnCalculation() noexcept;
  void UpdateCalculationFlags() noexcept;
  // A column takes part in a calculation it asks for: in the count
  // always, in the sum and the average unless it holds texts.
  static bool bTakesPart(CTableColumn& column, int32_t kind) noexcept;
  // Every column's calculations computed again, with or without a window.
  void RecalculateAll() noexcept;
  // The calculations of one column (-1: all) computed again and shown;
  // nothing without a window.
  void Recalculate(int32_t column) noexcept;
  // The rows changed: the calculations are computed again before a read,
  // and a shown band once the posted refresh (message 1858) comes.
  static constexpr uint32_t kMsgTotalsRefresh = 1858;
  void MarkCalculationsStale() noexcept;
  // Posts the refresh once: the pending mark stops further posts.
  virtual void PostTotalsRefresh() noexcept;
  // Message 1858: a pending recompute runs and the band is repainted.
  void OnTotalsRefresh() noexcept;
  // Property 130: the calculations run (computed again at once) or are
  // suspended, their rows keeping the values they had.
  ILanguageObject* SetProperty130(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty130(CTypedValue* out) noexcept override;
  int32_t calculationsSuspended = 0;
  // Totals: one accumulator per operation and column (-1: every column)
  // the column asks for, operations in the order sum, count, average.
  std::vector<STableAccumulator> TotalsAccumulators(int32_t column = -1) noexcept;
  // Without a live window every total takes the placeholder "999" (for
  // measuring) and the answer is true; false when they can be computed.
  bool bSetMeasureValues(std::vector<STableAccumulator>& accumulators) noexcept;
  // True when the totals are done or not to be computed now.
  bool bCompute(std::vector<STableAccumulator>& accumulators) noexcept;
  // The pass over the rows (a browsing table's over its file's records)
  // filling the accumulators; false when it cannot start.
  bool bAccumulateRows(std::vector<STableAccumulator>& accumulators) noexcept;
  bool bAccumulateRecords(std::vector<STableAccumulator>& accumulators) noexcept;
  void StartTotal(STableAccumulator& accumulator) noexcept;
  void AddRowToTotals(std::vector<STableAccumulator>& accumulators, const std::u16string* rowText) noexcept;
  void FinishTotal(STableAccumulator& accumulator) noexcept;
  // A total's value as the text its mask formats.
  static std::u16string TotalValueText(const CTypedValue& value) noexcept;
  // The text a total is drawn with through its display mask.
  static std::u16string TotalShownText(const CTypedValue& value, const std::u16string& mask) noexcept;
  // Copies the totals into the calculation rows' cells and repaints them.
  void PlaceValues(const std::vector<STableAccumulator>& accumulators) noexcept;
  void RepaintTotals() noexcept;
  // The mask a total is shown with, from its column's display mask.
  static std::u16string TotalsMask(int32_t operation, const std::u16string& columnMask);
  void GetDisplayMask(int32_t operation, int32_t column, std::u16string* mask) noexcept;
  // Some visible column shows the totals row of the operation.
  bool bTotalsRowShown(int32_t operation) noexcept;
  // The column asks for the total and does not hide it; a text column
  // shows only its count.
  static bool bShowsTotal(CTableColumn& column, int32_t operation) noexcept;
  int32_t nTotalsHeight() noexcept;
  // The totals area docked at the bottom of the rows area.
  platform::ui::Rect TotalsRect() noexcept;
  // Where the shown totals are painted: the docked area, or the band
  // right under the last displayed row (empty without displayed rows or
  // without totals).
  platform::ui::Rect CalculationBandRect() noexcept;
  int32_t nColumnCount() const noexcept { return columnCount; }

  // Cell looks. The table's appearance record, made on first use.
  CTableAppearance& Appearance() noexcept;
  MadeAppearance CreateAppearance() noexcept override;
  // What a row keeps beside its text; null for a row without a record.
  CTableRowData* pRowData(int32_t row, bool create) noexcept;
  // The row's own style object, made on first use.
  STableRowStyle* pGetRowStyle(int32_t row) noexcept;
  // The even or odd rows' style, by the row's rank among the shown rows.
  const CTextStyle* pGetRowTextStyle(int32_t row) noexcept;
  std::shared_ptr<CTextStyle> pWithValueColour(std::shared_ptr<CTextStyle> style, int32_t row, int32_t column) noexcept;
  // A cell's attribute record; null for a negative row, a column outside
  // the columns or a cell without one. The make variant creates it.
  SCellAttributes* pGetCellAttributes(int32_t row, int32_t column, std::vector<STableCell>* cells) noexcept;
  SCellAttributes* pMakeCellAttributes(int32_t row, int32_t column) noexcept;
  // The same from the row's record (null for none).
  SCellAttributes* pCellAttributes(CListRow* record, int32_t column) noexcept;
  // A property of one cell: 20 its text colour, 21 its background (-3 no
  // colour), 16 with an empty value reset to the default for the cell.
  void SetCellAttribute(uint32_t property, int32_t row, int32_t column, const CTypedValue& value) noexcept;
  // Every cell of the row gets the background (or, with `text`, the text
  // colour).
  void SetRowCellsColour(int32_t row, uint32_t colour, bool text = false) noexcept;
  // The colour a language value gives a cell: -3 or a value that is no
  // number gives no colour of its own.
  static uint32_t nCellColourOf(const CTypedValue& value) noexcept;
  // A cell's own text or background colour as the language reads it: -1
  // for none (a negative row too).
  int32_t nCellColourAnswer(int32_t row, int32_t column, bool text) noexcept;
  // A cell's own state (the field states: 4 greyed, 5 read-only, any other
  // value active); -1 for a cell without one.
  void SetCellState(int32_t row, int32_t column, int32_t state) noexcept;
  int32_t nCellState(int32_t row, int32_t column) noexcept;
  // A value the language gave one cell for a property; null for none.
  void SetCellValueOf(uint32_t property, int32_t row, int32_t column, const CTypedValue& value) noexcept;
  const CTypedValue* pCellValueOf(uint32_t property, int32_t row, int32_t column) noexcept;
  // Every cell's own look and merge goes.
  void FreeCellLooks() noexcept;
  // The style a cell is drawn with (a copy: the caller may change it).
  std::shared_ptr<CTextStyle> pGetCellStyle(std::vector<STableCell>* cells, int32_t row, int32_t column,
                                            bool selected) noexcept;
  int32_t nRowMemorySize(int32_t row) noexcept;
  // Merged cells: the room a cell takes (0 for a covered one), its state
  // (1 spans the next column, 4 the next row) and its merge with the next
  // cell in display order (1), with the cell below (4) or none (0).
  static constexpr int32_t kNoMerge = 0, kMergeRight = 1, kMergeDown = 4;
  int32_t nMergedCellWidth(int32_t row, int32_t column, std::vector<STableCell>* cells) noexcept;
  int32_t nMergedCellHeight(int32_t row, int32_t column) noexcept;
  bool bIsCoveredFromAbove(int32_t row, int32_t column) noexcept;
  // Under a merged cell on its left or above: the cell is not entered.
  bool bCellCovered(int32_t row, int32_t column) noexcept;
  bool bRowHasMergedCells(int32_t row) noexcept;
  int32_t nCellMergeState(int32_t row, int32_t column) noexcept;
  void MergeCell(int32_t row, int32_t column, int32_t how) noexcept;
  // The row's merges with the rows above and below are undone; the
  // second form undoes only those that reach the row from above.
  void UnmergeRowVertically(int32_t row) noexcept;
  void SplitMergesAbove(int32_t row) noexcept;
  // Of `count` displayed rows from `first`, those holding data (at least 1).
  int32_t nDataRowsInRange(int32_t count, int32_t first) noexcept;
  // The attribute word of the even and odd rows' styles; reading answers
  // 0 when they differ.
  void SetStyleAttributePair(uint32_t word) noexcept;
  uint32_t nGetStyleAttributePair() noexcept;
  // The language's font: every text style takes it, and the colour (not
  // the selection's) unless omitted; the size word is carried in the font.
  void SetTextStylesFont(const LogFontRecord& font, uint32_t colour, int32_t size) noexcept;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  void* pGetFont() noexcept override;
  // One cell's font and text colour: its own, else its row's; false for
  // an absent row. Setting it (the colour unless omitted) redraws the row.
  bool bGetCellFont(int32_t row, int32_t column, LogFontRecord* font, uint32_t* colour) noexcept;
  void SetCellFont(int32_t row, int32_t column, const LogFontRecord& font, uint32_t colour) noexcept;
  // Property 21: the even and odd rows' background; -3 takes every cell's
  // own look away.
  ILanguageObject* SetProperty21(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty21(CTypedValue* out) noexcept override;

  // Columns: the array in creation order (its index is the column number)
  // and the display order (position to column number).

  // A new column owned by the table, with one reference; type 40 makes a
  // static text cell, type 41 a property-bound column. Null without memory.
  virtual CTableColumn* pCreateColumn(const std::u16string& name, uint32_t type) noexcept;
  // The fields that the table's property-bound columns find by name: the
  // window's.
  virtual CWindowFieldList* pLinkableFields() noexcept;
  // Creates, titles with its name and appends a column; null without memory.
  CTableColumn* pAddColumn(const std::u16string& name, uint32_t type) noexcept;
  // As add column, at column number `index` (clamped to the count).
  CTableColumn* pInsertColumn(const std::u16string& name, uint32_t type, int32_t index) noexcept;
  // Takes a reference on the column and appends it after the others; the
  // rows go unless the kind keeps them.
  void AppendColumn(CTableColumn* column) noexcept;
  virtual bool bNewColumnClearsRows() noexcept { return true; }
  // The per-row store of a table that repeats controls on every row.
  virtual IRowPropertyStore* pRowPropertyStore() noexcept { return nullptr; }
  CTableColumn* pGetColumn(int32_t number) const noexcept;
  int32_t nFindColumnIndex(const std::u16string& name) const noexcept;
  CTableColumn* pFindColumnByName(const std::u16string& name) const noexcept;
  // The state word of the named column; -1 for no such column.
  int32_t nColumnStateOfName(const std::u16string& name) const noexcept;
  // The rows sorted on the named column alone (the sort not saved): 1, or
  // -1 for no such column.
  int32_t SortByColumnName(const std::u16string& name, bool ascending) noexcept;
  // The row held under a record (the row being added's own record
  // included); -1 for none.
  int32_t nRowOfRecord(const CListRow* record) noexcept;
  // Rows may be shown with their own heights, down to none.
  bool bHiddenRowsPossible() const noexcept;
  // The column linked to a source's item (loose comparison); its number in
  // *index when given.
  CTableColumn* pFindColumnByItem(const std::u16string& item, uint32_t source, int32_t* index) const noexcept;
  // Columns following another control of the window: its value (kind 1)
  // or its position (8 horizontal, 9 vertical). The first column linked to
  // the control with the kind, its number in *index (-1 and null none).
  static constexpr int32_t kLinkValue = 1, kLinkX = 8, kLinkY = 9;
  virtual CTableColumn* pFindLinkedColumn(CField* control, int32_t kind, int32_t* index) noexcept;
  bool bHasLinkedColumn(CField* control, int32_t kind) noexcept;
  // A value link of a data-bound table binds the column to the control's
  // item.
  void LinkColumnToControl(int32_t column, CField* control, int32_t kind) noexcept;
  void SetLinkedColumnBinding(CField* control) noexcept;
  // Whether the control shows the file (or the variable) the table reads.
  bool bControlSharesBrowsedFile(CField* control) noexcept;
  // Columns linked to a position take the move in every row first.
  void MoveTo(int32_t x, int32_t y) noexcept override;
  // Columns not made at run time, and the n-th of them.
  int32_t nCountStoredColumns() const noexcept;
  CTableColumn* pNthStoredColumn(int32_t n) const noexcept;
  // The width of a column's title: joined titles span the visible columns
  // that follow in display order.
  int32_t nTitleGroupWidth(int32_t column) const noexcept;

  // Column order and removal.
  int32_t nFindInColumnOrder(int32_t column) const noexcept;
  void MoveColumnInOrder(int32_t target, int32_t source) noexcept;
  void RemoveColumnObject(int32_t column) noexcept;
  void PrepareColumnRemoval(int32_t column) noexcept;
  void DeleteColumn(int32_t column) noexcept;
  // Exchanges two columns and their cells in the rows; the display order
  // stays.
  void SwapColumns(int32_t first, int32_t second) noexcept;
  void SwapRowCells(int32_t first, int32_t second) noexcept;
  void SwapPieces(int32_t row, int32_t first, int32_t second) noexcept;
  // Empties the table of its rows.
  void ClearRows() noexcept;
  // The delete-all of the language: the rows emptied, the totals marked
  // for recomputation.
  void ClearAllRows() noexcept;
  // Removes the columns made at run time, from the last one to the first.
  void RemoveGeneratedColumns() noexcept;

  // Columns made for the items of a data file or query, which the table
  // then browses; false with the error pending (10039 without a database
  // context, else the engine's). The flags choose which items make
  // columns and keep the columns of the description.
  static constexpr uint32_t kBindStatusItems = 0x400000, kBindNoImages = 0x1000000,
                            kBindKeepDescribedColumns = 0x4000000, kBindNoMemos = 0x20000000,
                            kBindBooleansAsEdits = 0x40000000, kBindBooleans = 0x80000000, kBindCaptions = 0x200000,
                            kBindNoFitting = 0x10000000;
  bool bBindToDataSource(const std::u16string& source, uint32_t flags) noexcept;
  // The editor kind and width of the column an item of the type makes
  // (w: the table's width); false for an item that makes none.
  bool bColumnForItem(uint32_t itemType, uint32_t size, uint32_t flags, int32_t w, uint32_t* cell,
                      int32_t* width) noexcept;
  void AddItemColumn(const std::u16string& title, const std::u16string& link, uint32_t cell, int32_t width) noexcept;
  // The table answers for its columns by name.
  ILanguageObject* pFindByName(const char16_t* name, uint32_t kind) noexcept override;

  // Geometry, in client coordinates. Zones of the hit test.
  enum HitZone : int32_t { kHitNothing = 0, kHitTitle = 3, kHitBorder = 4, kHitMenuButton = 8, kHitFooter = 9 };
  static constexpr int32_t kBorderReach = 5;
  static constexpr uint32_t kStopAtFirstVisible = 0x2;
  static constexpr uint32_t kColumnWithHeader = 0x1, kColumnClipped = 0x2, kColumnScrolled = 0x4;
  // The row selector's margin at the left of a table that shows one and is
  // not horizontal; the columns start after it.
  int32_t nFixedAreaWidth() const noexcept;
  // The start of the columns plus the visible widths at positions from..to-1.
  int32_t nColumnsWidth(int32_t from, int32_t to, uint32_t flags) const noexcept;
  // The column whose span holds x, the coordinate along the columns, in a
  // row (-1: the titles); -1 for none.
  int32_t nColumnAtX(int32_t x, int32_t row) noexcept;
  // A column's width in a row, merged cells counted (0 for a covered one).
  int32_t nColumnWidthInRow(int32_t column, int32_t row) noexcept;
  // A rectangle laid out with the columns along x, turned for a horizontal
  // table; turning it again gives it back.
  platform::ui::Rect Oriented(const platform::ui::Rect& rect) const noexcept;
  // The extent across the columns: the width, or the height when horizontal.
  int32_t nAcross() const noexcept;
  // A row beside the header.
  platform::ui::Rect GetTableRowRect(int32_t row) noexcept;
  platform::ui::Rect RowPaintRect(int32_t row) noexcept override { return GetTableRowRect(row); }
  // A cell by its row and display position; the own rectangle counts no
  // merge.
  platform::ui::Rect GetCellRect(int32_t row, int32_t position) noexcept;
  platform::ui::Rect GetOwnCellRect(int32_t row, int32_t position) noexcept;
  // The column at a display position; -1 outside the display order.
  int32_t nColumnAtPosition(int32_t position) const noexcept;
  platform::ui::Rect GetColumnRect(int32_t column, uint32_t flags) noexcept;
  // The zone under a point, and the column there in *column (-1 none):
  // the menu button, the header, a column's edge in the rows, then the
  // calculation band at the bottom.
  int32_t nHitTest(int32_t x, int32_t y, int32_t* column) noexcept;
  int32_t nHeaderHitTest(int32_t x, int32_t y, int32_t* column) const noexcept;
  // A column whose right edge in the rows lies within 4 pixels of the
  // point, for the kinds that resize their columns there; -1 for none.
  int32_t nRowAreaBorderAt(int32_t x, int32_t y) noexcept;
  // The point lies on the totals band docked at the bottom.
  bool bInDockedTotals(int32_t x, int32_t y) noexcept;
  virtual bool bResizesColumnsInRows() const noexcept { return true; }
  // The row argument of nColumnAtX that takes the columns' own widths.
  static constexpr int32_t kPlainWidths = -2;
  int32_t nRowHeightOf(int32_t row) noexcept;
  void UpdateHeaderRect() noexcept;
  // The header's menu button: offered with the table's menu, its place at
  // the header's end, and repainted.
  bool bMenuButtonShown() const noexcept;
  platform::ui::Rect MenuButtonRect() const noexcept;
  void InvalidateMenuButton() noexcept;
  int32_t nTableWidth() const noexcept { return nClientWidth ? nClientWidth : nWidth; }
  int32_t nTableHeight() const noexcept { return std::max(nClientHeight ? nClientHeight : nHeight, 0); }
  // The rows lie below the header (beside it when horizontal).
  int32_t nRowsAreaHeight() const noexcept override {
    return horizontal ? nTableHeight() : std::max(nTableHeight() - headerHeight, 0);
  }

  // Sharing a change d of the width over the weighted visible columns:
  // each share truncated toward zero, with the sign and the remainder.
  struct SWidthShares {
    std::vector<int32_t> shares;  // per column number, 0 without a weight
    int32_t sign = 1, remainder = 0;
  };
  SWidthShares ShareWidth(int32_t d) const noexcept;
  // After a size change: the header, the fill column and the weighted
  // columns follow the new width. The layout guard is set while the
  // extent across the columns changes; the extent last laid out is kept.
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  int32_t layoutGuard = 0, laidOutAcross = 0;
  void FitFillColumn() noexcept;
  // True when the fill column is set and shown and no shown column has a
  // width weight: the fill column then takes the room the columns leave.
  bool bFillColumnTakesRoom() const noexcept;
  // Each column as wide as its title and its widest value (the first rows
  // of the source, or the rows shown), the room left shared over the
  // visible columns; each width becomes the column's base width.
  void FitColumns(bool useDataSource) noexcept;
  // The widths such a fit gives, by column number (none without a window).
  std::vector<int32_t> FittedWidths(bool useDataSource) noexcept;
  // The first `count` of those widths, measured on the source's rows, into
  // a caller's array, which is cleared first; false without a source.
  bool bFitWidthsInto(IListSource* source, int32_t* widths, int32_t count) noexcept;
  void MeasureColumnsForFit(platform::ui::Hdc dc, bool useDataSource, std::vector<int32_t>& measures) noexcept;
  void ShareRoomLeft(std::vector<int32_t>& measures) const noexcept;
  // Sideways scrolling of the columns right of the fixed area: the
  // scrollable width is the columns' total (kept at least the offset plus
  // the page while scrolled), the page the extent across the columns, the
  // fixed area left out of both; whether an extent needs it.
  void UpdateHorizontalExtent() noexcept override;
  int32_t nSidewaysPage() const noexcept override { return nAcross() - nFixedAreaWidth(); }
  bool bNeedsHorizontalScrollBarForWidth(int32_t width) noexcept override;
  virtual bool bNeedSideScroll(int32_t extent) noexcept;
  // Whether the fill column or the weighted columns can shrink the columns
  // into an extent.
  bool bColumnsFitInto(int32_t extent) const noexcept;
  // The columns right of the fixed area scroll; the editors follow.
  void ScrollHorizontally(int32_t dx, int32_t position) noexcept override;
  // In horizontal display the two bars exchange their roles: the vertical
  // bar scrolls the columns (its commands in pixels), the horizontal one
  // the rows.
  void HorizontalScrollCommand(int32_t command, int32_t thumbPosition) noexcept;
  void UpdateVerticalScroll() noexcept override;
  bool bIsHorizontal() const noexcept override { return horizontal != 0; }
  bool bIsTable() const noexcept override { return true; }
  // Read-only, a table, repeater or hierarchical table selects in the
  // selection mode then in force (a tree view does not).
  bool bSelectsWhileReadOnly() noexcept override {
    const uint32_t kind = nGetControlType();
    return (kind == control_types::kTable || kind == control_types::kRepeater ||
            kind == control_types::kHierarchicalTable) &&
           nSelectionMode() != 0;
  }
  // Laid out across, a column's width is the height of its row.
  int32_t nColumnRowHeight(const CField* cell) const noexcept override;
  // The table's bars follow its own layout.
  void FollowBarNeeds() noexcept override {}
  void SetVerticalScrollPos() noexcept override;
  void UpdateHorizontalScroll() noexcept override;
  void UpdateHorizontalScrollPos() noexcept override;
  // Some column's width differs from the one the description gave it;
  // every column given that width back (the answer 0), the table redrawn.
  bool bLayoutChanged() const noexcept;
  int32_t nRestoreInitialLayout() noexcept;
  void AnchorColumns(int32_t d) noexcept;
  // Repaints the header band.
  void InvalidateHeader() noexcept;

  // Cells: until rows carry cell arrays, a row's cells are the
  // tab-separated pieces of its text, by column number.
  static std::u16string PieceOf(const std::u16string* text, int32_t column);
  std::u16string CellText(int32_t column, int32_t row) noexcept;
  // The cell's value as a text value (empty for a negative column or an
  // absent row).
  void GetCellValue(int32_t column, int32_t row, CTypedValue* out) noexcept;
  // Replaces one cell of a row; false for an absent row or column, and
  // when a gauge's immediate repaint closed the window. A gauge cell shows
  // at once (a repaint that runs the rows' display events) unless the
  // caller writes many cells and repaints them itself (showNow false).
  bool bWriteCellText(int32_t column, int32_t row, const std::u16string& text, bool showNow = true) noexcept;
  // Paints the window at once; false when the paint closed it.
  bool bPaintSurvived() noexcept;
  // Replaces a row's whole text (a browsed row's in the list's cache until
  // it is written back); false for a browsed row without a record.
  bool bReplaceRowLine(int32_t row, const std::u16string& line) noexcept;
  // Cells as plain text. Option bits: 2 the display text (hidden columns
  // left out), 4 markup rendered, 8 rows as lines even when horizontal,
  // 64 trailing spaces trimmed under the application's option.
  static constexpr uint32_t kTextDisplay = 0x2, kTextRendered = 0x4, kTextNormalLayout = 0x8, kTextTrimmed = 0x40;
  static constexpr uint32_t kCopyOptions = 71;
  void GetCellText(int32_t row, int32_t column, std::u16string& text, uint32_t options) noexcept;
  void GetRowText(int32_t row, std::u16string& text, uint32_t options) noexcept;
  void GetContentText(std::u16string& text, uint32_t options) noexcept;
  void GetSelectionText(std::u16string& text, uint32_t options) noexcept;
  void GetColumnText(int32_t column, std::u16string& text) noexcept;
  // False for an absent row.
  bool GetRowValueText(int32_t row, CTypedValue* value, bool display) noexcept;
  // A cell as the table shows it, as a text value (a calculation row's own
  // cell; markup rendered; trailing spaces off under the trim option).
  void GetCellDisplayValue(int32_t row, int32_t column, CTypedValue* out) noexcept;
  // The text the copy-cell command copies: the context cell's display
  // text, or while its row is in edit the editor's (selected) text.
  void GetContextCellText(std::u16string* text) noexcept;
  // The list base's content and selection texts are the table's.
  std::u16string GetAllRowsText(uint32_t flags = kTextStored) noexcept override;
  std::u16string GetSelectedRowsText(uint32_t flags = kTextStored) noexcept override;
  // Positions the source on a row (-1 and the reserved rows release the
  // cached record); flag 0x100 reloads the table and tries once more.
  static constexpr uint32_t kReadReloads = 0x100;
  virtual bool bReadRow(int32_t row, uint32_t flags) noexcept;
  // The list base's reload from a source, then the editors and the layout.
  void ReloadRows(bool fullRows, IListSource* source) noexcept;

  // Rows of a data file: a row's cells are its columns' items of the
  // record, and an edited row is written back to its record.
  bool bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept override;
  // Rows of a language variable: a row of members per row, one value per
  // column, the row's text their texts joined by tabs.
  int32_t nRowValueCount() noexcept override { return std::max(columnCount, 1); }
  bool bAsksMemberRows() noexcept override { return true; }
  std::u16string MakeItemData(const CRowValueArray& values) noexcept override;
  // The item a column shows ("File.Item" names "Item"); empty when unbound.
  std::u16string ColumnItem(int32_t column) const noexcept { return ColumnItemIn(column, linkedFile); }
  // The same for the rows of a file: an item named with another file, or
  // unqualified while the file is not the table's, is not shown.
  virtual std::u16string ColumnItemIn(int32_t column, const std::u16string& file) const noexcept;
  // The file a row's record belongs to: the table's.
  virtual std::u16string RowSourceName(int32_t) noexcept { return linkedFile; }
  bool bShowsDataFile() noexcept;
  // Rows of a language variable: fill mode 3, or a source named ":name".
  bool bShowsVariable() const noexcept;
  // The row's cells written into its element of the variable; false, with
  // 10068 pending, for a row that has no element or whose element cannot
  // be written.
  bool WriteRowThroughRecord(int32_t row) noexcept;
  // The browsed file from a name, of which a file's name followed by "."
  // and an item keeps the file's name.
  void SetBrowsedFileFromName(const std::u16string& name) noexcept;
  // The first column showing the item (accents and case ignored), or -1.
  int32_t nColumnOfItem(const std::u16string& item) const noexcept;
  // The column showing the browse key of a table reading its file, with
  // the pending search value in *value when given; -1 for none.
  int32_t nFindColumnOfSearchKey(CTypedValue* value) noexcept;
  // The source on the first record of the pending search value of the
  // browse key; true when none is pending.
  bool SeekSearchValue(IListSource* source) noexcept;
  // The browse key and its direction (0 descending): the key's column
  // becomes the sort column and the rows are read again in the key's
  // order; a table holding its file in memory only remembers the key.
  // Flags are the list's browse item flags.
  void SetBrowseKey(const std::u16string& key, int32_t direction, uint32_t flags) noexcept;
  // The rows of a table filled from its source read again: a row being
  // added is dropped, the title sorts are forgotten and, without flag 32,
  // the edit ends; a table left without its data has no selection.
  static constexpr uint32_t kRefreshKeepsEdit = 0x20, kRefreshKeepsTotals = 0x4;
  int32_t RefreshFromDataSource(uint32_t flags, IListSource* source, int32_t* filled) noexcept;
  int32_t nBoundOperation(uint32_t flags, IListSource* source, int32_t* filled) noexcept override {
    return RefreshFromDataSource(flags, source, filled);
  }
  // The table's own properties: the column counts (17, and 104 without the
  // generated columns), the state (22: an edit the new state forbids
  // ends; state 5, no selection, is the table's own and is read-only to
  // the field), the columns' bindings (50), the orientation (60: 1 vertical), the text lines
  // of a row (111), multiple selection (156) and the fixed header height
  // (261); 40, 46, 66 and 68 are not available.
  ILanguageObject* GetProperty17(CTypedValue* out) noexcept override;
  static constexpr int32_t kStateNoSelection = kTreatedReadOnly;
  ILanguageObject* SetProperty22(CTypedValue* value) noexcept override;
  // Modified (24): the current row is the add-row placeholder or, in a
  // table showing a source, the row being added or a row held in memory
  // without a record yet; a table the program fills answers its mark.
  ILanguageObject* GetProperty24(CTypedValue* out) noexcept override;
  bool bCurrentRowModified() noexcept;
  // The items of a source bind the columns in order: an item of n
  // elements (2 or more) binds n columns to its elements 1 to n, any other
  // one column to its name; the columns left over are unbound.
  struct SColumnItem {
    std::u16string name;
    int32_t elements = 1;
  };
  void BindColumnsToItems(const std::vector<SColumnItem>& items) noexcept;
  ILanguageObject* SetProperty50(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty50(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty60(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty60(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty104(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty104(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty111(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty111(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty156(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty156(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty261(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty261(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty6(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty121(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty41(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty66(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty66(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty68(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty68(CTypedValue* out) noexcept override;
  // The tab word (65), whose bit 0x1000 is the re-read-record option, and
  // the name of the object associated with the table (38; an empty text
  // frees it).
  static constexpr uint32_t kRereadRecordBit = 0x1000;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty38(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty38(CTypedValue* out) noexcept override;
  std::u16string ReadAssociatedObjectName() noexcept;
  std::u16string associatedObjectName;
  // The rows' appearance number (149, never negative) and text (171) kept
  // by the appearance record; setting either repaints.
  ILanguageObject* SetProperty149(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty149(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty171(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty171(CTypedValue* out) noexcept override;
  // Rows across and columns down (vertical false), the width and height
  // exchanged; the layout follows.
  virtual void SwitchOrientation(bool vertical) noexcept;
  // The header height from the fixed one when it is set, doubled on a
  // high-resolution display.
  void UpdateHeaderHeight() noexcept;
  // Options the language sets through the table's language object; each
  // that changes the layout lays a shown table out again. A fill column
  // outside the columns is ignored, -1 clears it; the calculation rows'
  // cells are made or freed with their flag.
  void SetFillColumn(int32_t column) noexcept;
  void SetTableMenuOption(int32_t option) noexcept;
  void SetCalculationRowsFlag(int32_t flag) noexcept;
  void SetBandSeparate(int32_t flag) noexcept;
  void SetExtensionFlag(int32_t flag) noexcept;
  void RelayoutIfShown() noexcept;
  // The caption of calculation row 0 (sum), 1 (count) or 2 (average); the
  // others have none, an empty text, and take none.
  void SetCalculationCaption(int32_t kind, const std::u16string& caption) noexcept;
  const char16_t* pszCalculationCaption(int32_t kind) const noexcept;
  // The calculation rows computing something in a shown table, else 0.
  int32_t nActiveCalculationRows() noexcept;
  // The column count the language reads: a table of type 9 whose window is
  // being built counts its stored columns only.
  int32_t nLanguageColumnCount() noexcept;
  // No owning window, or one still being built.
  bool bWindowBeingBuilt() noexcept;
  // The rows' area, without the row selector.
  platform::ui::Rect RowsAreaRect() noexcept;
  // A column's title cell in the header (the header height computed first
  // when it is 0).
  platform::ui::Rect TitleContentRect(int32_t column) noexcept;
  // The cells' text style's line height less 2, at least 4.
  int32_t nStyleLineHeight() noexcept;
  // The properties naming the browsed file and the browse key.
  ILanguageObject* SetProperty48(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty49(CTypedValue* value) noexcept override;
  bool bCurrentRowNeedsWriting() noexcept;
  // Writes the current row to its record; false, with the data file's
  // error pending, when the write failed (the row keeps its edits).
  bool WriteCurrentRow(uint32_t option) noexcept;
  // The cells (a row's text) into the items of the record buffer; an empty
  // cell whose editor takes an empty entry as null makes its item null.
  bool FillRecordFromRow(CContextListSource* source, const std::u16string& file, const std::u16string& cells) noexcept;
  // The item of the record a column's cell goes to, in *item, answered;
  // null without a source and for a column bound to no item of the
  // browsed file, or of `file` when given (images never are).
  const std::u16string* pGetColumnItem(int32_t column, IListSource* source, std::u16string* item,
                                       const std::u16string* file = nullptr) const noexcept;
  // Two rows (their texts) give equal cells in every column bound to an
  // item, under the columns' comparison.
  bool bRowMatchesOnBoundColumns(const std::u16string& cells, const std::u16string& other) noexcept;
  bool ModifyRecordForRow(CContextListSource* source, int32_t row, const std::u16string& cells) noexcept;
  bool AddRecordForRow(CContextListSource* source, int32_t row, const std::u16string& cells) noexcept;
  // The current row read again from its record (its edits dropped); the
  // data file's error is left pending when it cannot be read.
  void RereadCurrentRow() noexcept;
  // The shown rows read again; the file keeps its current record.
  bool bRereadShownRows() noexcept override;
  bool bPositionOnRowRecord(IListSource* source, int32_t row) noexcept;
  bool bPositionOnRecordOrRaise(IListSource* source, int32_t row) noexcept;
  bool bReloadRowFromRecord(IListSource* source, int32_t row) noexcept;
  // The record number of a row of a table filled from its data file; 0
  // for a table the program fills and a row without a record.
  int64_t llRecordNumberOfRow(int32_t row) noexcept;
  // The data file's error of a failed read or write becomes pending.
  void KeepSourceError(IListSource* source) noexcept;
  // A cell of the row on screen changed since its record was read.
  int32_t rowModified = 0;

  // Editing. Effective selection modes: 0 none, 1 single, 2 multiple
  // (no input); 3 single, 4 multiple, 5 none (the cells take input).
  static constexpr uint32_t kEventCellEntry = 15, kEventCellExit = 16, kEventRowEntry = 19, kEventRowExit = 20,
                            kEventRowSelection = 33;
  // Manners of the column edit test: keys and the program, clicks,
  // re-entries and placing.
  static constexpr int32_t kByKey = 1, kByClick = 2, kByReentry = 3;
  // Selection mode 5: no selection, the current row takes input at once.
  static constexpr int32_t kNoSelectionWithInput = 5;
  virtual int32_t nSelectionMode() noexcept;
  // The mode as the program gives it: 0, 1 and 2 stand for 5, 3 and 4.
  // Moving into or out of multiple selection clears the selection marks;
  // when the placeholder comes or goes the rows are laid out again.
  void SetSelectionMode(int32_t mode) noexcept;
  virtual bool bCanEdit(int32_t how) noexcept;
  bool bColumnCanEdit(int32_t column, int32_t how) noexcept;
  bool bBeginRowEdit(int32_t column) noexcept;
  virtual void EndEdit() noexcept;
  bool bStartEditAt(int32_t column, int32_t how) noexcept;
  virtual bool bStartEdit(int32_t how) noexcept;
  // The current row in edit again from its first editable column, without
  // the entry events (after the edited row was deleted).
  virtual bool bResumeEdit() noexcept;
  bool bEnterCell(int32_t row, int32_t column, int32_t how) noexcept;
  bool bLeaveCell(int32_t row, int32_t column, bool check) noexcept;
  bool bLeaveCellForMove(int32_t row, int32_t column, int32_t newRow, int32_t newColumn, bool check) noexcept;
  bool bLeaveCurrentCell(int32_t newRow, int32_t newColumn, bool check) noexcept;
  // Leaving a row: the row-exit event (not while it runs).
  bool bCanLeaveRow(int32_t row, bool check) noexcept;
  // The list base's row moves, run while a row is in edit. Flags: 1 keep
  // the cell, 2 no re-entry, 4 no row-exit event, 8 no row-selection event,
  // 16 the editors take the new row's cell properties.
  enum RowMove : int32_t { kMakeCurrent, kNextRow, kPreviousRow, kNextPage, kPreviousPage, kFirstRow, kLastRow };
  static constexpr uint32_t kMoveKeepCell = 0x1, kMoveNoReentry = 0x2, kMoveNoRowExit = 0x4,
                            kMoveNoSelectionEvent = 0x8, kMoveCellProperties = 0x10;
  virtual bool bMoveRowInEdit(RowMove operation, int32_t rowArgument, uint32_t flags) noexcept;
  // A row the program makes current during an edit takes the editors with
  // its values and cell properties; no current row ends the edit.
  void OnCurrentRowMoved() noexcept override;
  // After the user's selection, a table always in input that edits no
  // cell (selection mode 3) enters the selected row.
  bool bRunSelectionEvent(uint32_t flags = 0) noexcept override;
  // A move's first steps: the field in edit and its row left (unless the
  // move keeps the cell), the list moved, the row's selection event run.
  bool bMoveRowAndSelect(RowMove operation, int32_t rowArgument, uint32_t flags) noexcept;
  virtual bool bLeaveEditedField() noexcept { return bLeaveCell(nCaretRow(), editColumn, true); }
  // The row-entry event after a move, the cell exit skipped when the move
  // keeps the cell: -1 when the window is gone, 0 refused, 1 accepted.
  int32_t nRowEntryAfterMove(uint32_t flags) noexcept;
  int32_t nColumnOfEditor(platform::ui::Hwnd window) noexcept;
  int32_t nColumnIndex(const CTableColumn* column) const noexcept;
  virtual void SetFocusToTable() noexcept;
  bool bCheckRowBeforeEdit() noexcept;
  // Cell states from the row's flags, then the cell's own: greyed,
  // read-only, not to be entered, not to be edited (row -1 never is).
  bool bCellState(int32_t row, int32_t column, uint32_t rowMask, uint32_t cellMask) noexcept;
  virtual bool bCellGreyed(int32_t row, int32_t column) noexcept;
  virtual bool bCellNotEditable(int32_t row, int32_t column) noexcept;
  virtual bool bCellNotEnterable(int32_t row, int32_t column) noexcept;
  // The row's own flags lock it against entry, whatever its cells.
  bool bRowNotEnterable(int32_t row) noexcept;
  virtual bool bCellReadOnly(int32_t row, int32_t column) noexcept;
  // The list's next or previous row; flag bits 1-2 skip the rows whose
  // cell in the edit column cannot be entered. -1 for none.
  static constexpr uint32_t kSkipNotEnterable = 0x6, kEditRowMove = 22;
  virtual int32_t nNextEnterableRow(int32_t row, uint32_t flags) noexcept;
  virtual int32_t nPreviousEnterableRow(int32_t row, uint32_t flags) noexcept;
  // Rows can be selected: no override and a selection mode.
  virtual bool bSelectionEnabled() noexcept;
  // A row the program added waits for its display event (21) until it is
  // first painted or sorted; the event may close the window (false).
  bool bRowDisplayPending(int32_t row) noexcept;
  // Flag 0x1 keeps a table's file where it is; without it the file of a
  // table holding it in memory stands on the row's record during the event.
  static constexpr uint32_t kDisplayKeepsFile = 0x1;
  virtual bool bRunRowDisplayEvent(int32_t row, uint32_t flags) noexcept;
  int32_t nMoveFileToRowRecord(int32_t row, uint32_t flags) noexcept;
  // Frees a position taken by the move, the file first put back on it.
  void ReturnFileTo(int32_t position, bool restore) noexcept;
  // Every waiting row's display event, when the field has code for it.
  bool bRunPendingDisplayEvents() noexcept;
  // The row the columns' values read and write: the row whose display
  // event runs, else the current row.
  int32_t nValueRow() noexcept;
  int32_t rowDisplayRunning = 0, displayEventRow = -1;
  // No column takes input in a manner (check-box columns aside when asked).
  virtual bool bAllColumnsReadOnly(bool exceptCheckBoxes, int32_t how) noexcept;
  // A column the walks below may stop at on the current row.
  bool bCanWalkInto(int32_t column, int32_t how) noexcept;
  // The first and last editable column of a row in display order, and
  // the next or previous one from a column (-1: none).
  int32_t nNextEditableColumn(int32_t column, int32_t how) noexcept;
  int32_t nPreviousEditableColumn(int32_t column, int32_t how) noexcept;

  // Cell editors: each column's own field, laid over its cell of the
  // current row while the row is in edit, parked at the off-screen point
  // otherwise.
  static constexpr int32_t kOffScreen = -2000;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void CreateEditors() noexcept;
  CField* pEditorOf(int32_t column) const noexcept;
  void ActivateEditor(int32_t column, bool keepScroll) noexcept;
  void ScrollColumnIntoView(int32_t column) noexcept;
  // The table scrolled across to the editor's column when it lies outside.
  void EnsureEditorVisible(CField* editor) noexcept;
  virtual void PlaceEditors(bool withValues) noexcept;
  // The row is the add-row placeholder and the page shows it.
  bool bPlaceholderOnPage(int32_t row) noexcept;
  void HideEditors() noexcept;
  void GetEditorRect(int32_t row, int32_t column, platform::ui::Rect* rect) noexcept;
  // The editor takes the cell's colours.
  void ApplyCellLook(int32_t column, int32_t row) noexcept;
  // The property values the program gave the current row's cells go to
  // their columns' editors, which get their own back on restoring.
  void ApplyCellProperties() noexcept;
  void RestoreCellProperties() noexcept;
  // The editors go over the current row with its cells' property values.
  void PlaceEditorsWithCellProperties() noexcept;
  // The editor's top-left corner in the table's client area.
  platform::ui::Point EditorPosition(int32_t column) noexcept;
  virtual bool bAnyEditorModified() noexcept;
  bool bEditorModified(int32_t column) noexcept;
  void WriteEditorToCell(CField* editor, int32_t column, int32_t row) noexcept;
  void FillEmptyCellsFromEditors(int32_t row) noexcept;

  // Keys: the filter of the editors' messages, and the table's own keys.
  void OnChildMessage(CField* child, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                      int32_t* handled) noexcept override;
  void FilterEditorMessage(int32_t column, uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                           int32_t* handled) noexcept;
  void OnEditorKeyDown(int32_t column, uint32_t key, int32_t lParam, int32_t* result, int32_t* handled) noexcept;
  void ReplayDoubleClick(platform::ui::Hwnd editor, int32_t at, int32_t* result, int32_t* handled) noexcept;
  // In horizontal display the rows run across: Tab and Left/Right move
  // between rows, Up/Down between cells.
  void OnEditorKeyDownHorizontal(int32_t column, uint32_t key, int32_t lParam, int32_t* result,
                                 int32_t* handled) noexcept;
  // Keys of the cell area that no editor has: the list base's.
  void OnCellAreaKeyDown(uint32_t key, uint32_t keyData) noexcept;
  virtual void OnTableKeyDown(uint32_t key, uint32_t keyData) noexcept;
  // Where only check boxes take input, Enter is read as Space, by the
  // window's key handling before the table's too.
  bool bEnterTicksCheckBoxes() noexcept;
  void PreTranslate(uint32_t message, uint32_t wParam, int32_t lParam, int32_t* result,
                    int32_t* handled) noexcept override;
  bool bNextCell(bool byArrow) noexcept;
  bool bPreviousCell() noexcept;
  void RowUpInEdit() noexcept;
  void RowDownInEdit() noexcept;
  void PageUpInEdit() noexcept;
  void PageDownInEdit() noexcept;
  void FirstRowInEdit() noexcept;
  void LastRowInEdit() noexcept;
  void AfterFailedEntry() noexcept;
  int32_t nLeaveToField(bool forward) noexcept;
  virtual int32_t nLastRow() noexcept { return nGetRowCount() - 1; }

  // The focus: the table's and its editors' windows are the table's own.
  bool bOwnsWindow(platform::ui::Hwnd window) noexcept;
  virtual bool bHasFocus() noexcept;
  // A selection shows while rows can be selected and the field is active,
  // or read-only in a table, repeater or hierarchical table with a
  // selection mode.
  bool bSelectionShown() noexcept;
  // The current row is redrawn when the focus goes, and when it comes to a
  // table that shows a selection.
  void OnFocusNotification(uint32_t flags, uint32_t, int32_t) noexcept override;
  bool bHandlesFocusMessages() noexcept override { return false; }
  bool bEnterHandler(int32_t reason) noexcept override;
  // A table chooses its row on entry by its own rules (bFocusStart), not
  // by the list's.
  bool bOnEnter(int32_t reason) noexcept override { return CCompanionField::bOnEnter(reason); }
  bool bSelectColumnField(CField* field) noexcept override;
  int32_t nCurrentRowOfColumns() noexcept override { return nCaretRow(); }
  bool bLeaveHandler() noexcept override;
  bool bFocusArriving(int32_t reason) noexcept;
  // The focus reasons that keep the position: a press (2), the focus
  // arriving from a container or a press from outside (3) and the code
  // giving the focus back (9). A table runs no row entry for them, and a
  // repeater focuses its live field where it lies.
  static bool bKeepsPosition(int32_t reason) noexcept {
    return reason == CField::kReasonEnter || reason == CField::kReasonSelect || reason == CField::kReasonCode;
  }
  virtual bool bFocusLeaving() noexcept;
  // A table taking input at once, left with a current row and no row in
  // edit: the row's exit event runs (false when it refuses).
  bool bExitRowTakingInput() noexcept;
  // Gaining the focus with the cells taking input at once.
  bool bFocusStart(int32_t reason) noexcept;
  // The row events around the focus run only for a table that takes input
  // or is read-only.
  bool bTakesInputOrReadOnly() noexcept;
  void OnEditorFocusLost(platform::ui::Hwnd next) noexcept;
  // Runs one of the table's own events; false when it refused or the
  // window is gone.
  bool bRunTableEvent(uint32_t event) noexcept;

  // The header mouse: resizing a column by its right border, moving a
  // column by its title.
  enum HeaderMouseState : int32_t {
    kHeaderIdle = 0, kHeaderOverBorder = 1, kHeaderResizing = 2, kHeaderTitlePressed = 3, kHeaderMovingColumn = 4,
    kHeaderOverCorner = 5, kHeaderSizingCorner = 6, kHeaderMenuPressed = 9, kHeaderHotTitle = 10,
    kHeaderOverRowBorder = 11, kHeaderDraggingRow = 12
  };
  static constexpr uint32_t kMsgResizeColumn = 1743, kEventColumnResized = 228;
  void SetHeaderMouseState(int32_t state) noexcept;
  int32_t nColumnBorder(int32_t column) const noexcept;
  void OnHeaderButtonDown(int32_t zone, int32_t column, int32_t x, int32_t y) noexcept;
  void StartColumnResize(int32_t x, int32_t y, int32_t column) noexcept;
  void ColumnResizeStep(int32_t x, int32_t y) noexcept;
  // Message 1743: a dragged border's position along the columns.
  void OnResizeColumnMessage(int32_t position, int32_t column) noexcept;
  // The width clamped (at least 4 from a drag, and the column's minimum).
  void SetColumnWidth(int32_t column, int32_t width, bool fromDrag) noexcept;
  virtual int32_t nColumnMinimumWidth(int32_t column) noexcept;
  // A column's width change taken from the fill column, which must keep
  // its minimum width; false when refused (with force the column's own
  // width is left to the caller).
  bool bTransferWidth(int32_t column, int32_t newWidth, int32_t oldWidth, bool force) noexcept;
  void ApplyColumnWidth(int32_t column, int32_t width) noexcept;
  // Handled when the header gesture took the move or the release.
  void OnTableMouseMove(int32_t x, int32_t y, bool* handled) noexcept;
  void OnCellAreaButtonUp(int32_t x, int32_t y, bool* handled) noexcept;
  bool bHeaderTakesMove(int32_t x, int32_t y) noexcept;
  bool bHeaderTakesRelease(int32_t x, int32_t y) noexcept;
  // The end of a header gesture at the release: 1 when it took it.
  int32_t OnHeaderGestureEndAt(int32_t x, int32_t y) noexcept;
  int32_t OnHeaderGestureEnd(int32_t column) noexcept;
  // The indicator of a column's drop place: the target's title cell as
  // wide as the moved column (false without a drop target).
  void DrawDropIndicator(int32_t moved, int32_t target, bool erase) noexcept;
  bool bGetDropIndicatorRect(platform::ui::Rect* rect) noexcept;
  int32_t dragOrigin = 0, dragOffset = 0;

  // Dragging a row's lower border: rows may be resized when the table's
  // row-resize option is on; the border within 4 pixels of a point (-1
  // for none); a press there starts the drag (false when none lies there).
  virtual bool bRowsResizable() noexcept;
  int32_t nRowSeparatorAt(int32_t x, int32_t y) noexcept;
  bool bStartRowHeightDrag(int32_t x, int32_t y) noexcept;
  virtual void RowHeightStep(int32_t x, int32_t y) noexcept;
  // The row takes its own height and is laid out and redrawn again; the
  // flags (1 redraw, 2 no change notice) ask for nothing more here.
  static constexpr uint32_t kRowHeightRedraws = 1, kRowHeightQuiet = 2;
  using CListBox::SetRowHeight;
  virtual void SetRowHeight(int32_t row, int32_t height, uint32_t flags) noexcept;
  void EndRowHeightDrag() noexcept;
  // Escape during the drag: the row gets its starting height back.
  bool bCancelRowHeightDrag() noexcept;
  int32_t resizedRow = -1, rowDragStartHeight = 0;
  platform::ui::Point rowDragOrigin{};

  // Sorting rows on columns: each key a column and its direction.
  struct SSortKey {
    int32_t column;
    bool ascending;
  };
  static constexpr uint32_t kMsgSortColumn = 1529, kEventSortRequest = 44;
  static constexpr uint32_t kSortKeepsKeys = 0x2;
  int32_t nCompareCells(const std::u16string& a, const std::u16string& b, int32_t column) noexcept;
  // A column whose editor takes numbers (plain or currency) orders its
  // cells by value.
  bool bHoldsNumbers(int32_t column) noexcept;
  // -1, 0 or 1 for two cells of such a column, a number before any other
  // text; 2 when the column holds no numbers or neither text is a number.
  int32_t nCompareNumberCells(const std::u16string& a, const std::u16string& b, int32_t column) noexcept;
  virtual int32_t nCompareRowsByValue(int32_t rowA, int32_t rowB, int32_t column) noexcept;
  // The cells' texts as their column shows them (an empty one for none).
  virtual int32_t nCompareRowsByText(int32_t rowA, int32_t rowB, int32_t column) noexcept;
  CTypedValue CellValueOf(int32_t column, int32_t row) noexcept;
  bool bSortsOnDisplayedText(int32_t column) noexcept;
  virtual void SortRows(const std::vector<SSortKey>& keys, uint32_t flags) noexcept;
  // Message 1529: the sort of a title click, with the previous sort's
  // column as the second key.
  void RunColumnSort(int32_t column, int32_t direction) noexcept;
  void SortBrowsedRows(int32_t column, int32_t direction) noexcept;
  void AddToMultiSort(int32_t column) noexcept;
  void OnHeaderSortClick(int32_t column) noexcept;
  // Runs a column's event through its field; false when it refused.
  bool bRunColumnEvent(CField* cell, uint32_t event, std::span<const CTypedValue> arguments = {}) noexcept;
  int32_t sortDirection = 1;
  std::vector<SSortKey> multiSort;
  // The saved sort: while present, the table keeps its rows sorted on its
  // keys (added and inserted rows go to their sorted place) and a sort of
  // every column with the repeat flag applies it again.
  static constexpr uint32_t kSortSaves = 0x1;
  struct SSavedSort {
    bool present = false;
    std::vector<SSortKey> keys;
  };
  SSavedSort savedSort;
  void SaveSort(const std::vector<SSortKey>& keys) noexcept;
  // The sort held apart while the rows are read again, then applied to
  // them: the saved keys (or one), the first the sort column's. Null for a
  // table without a sort column or without rows, or without memory.
  struct SSortSnapshot {
    std::vector<SSortKey> keys;
  };
  SSortSnapshot* pTakeSortSnapshot() noexcept;
  // Sorts the rows again on the snapshot's keys (the sort stays saved),
  // then frees it; nothing for null.
  void ApplyAndFreeSortSnapshot(SSortSnapshot* snapshot) noexcept;
  // Flags bit 0 also forgets the sort column.
  static constexpr uint32_t kForgetSortColumn = 0x1;
  void ForgetSavedSort(uint32_t flags) noexcept;
  // A browsing table sorts on one column through its browse key (the
  // column's item); flags bit 0 keeps the key as the initial one.
  void SortByColumn(int32_t column, int32_t direction, uint32_t flags) noexcept;
  // The language's sort of every column: flag 0 forgets the sort, else the
  // saved sort is applied again, or the first 16 columns are sorted in
  // column order in the given direction.
  void SortAll(int32_t flag, bool ascending) noexcept;
  // The keys of that sort: the saved sort's, else the first 16 columns.
  std::vector<SSortKey> SortAllKeys(bool ascending);
  // The sort as text: column names, "-" before a descending one, joined
  // by tabs; false when the table is not sorted.
  bool bSortStateText(std::u16string* text) noexcept;
  // The first row from `start` whose cell matches: kind 1 equal; kinds 0,
  // 2 and 4 equal or past the value in the column's order; -1 for none.
  int32_t nFindValueInColumn(const CTypedValue& value, int32_t column, int32_t kind, int32_t start) noexcept;

  // Searching a column. Flags: bits 0-2 and 16 the text mode (0 prefix, 1
  // whole text, 2 first row at or past the text in the sort's order, 4
  // prefix with exact case, 16 prefix ignoring accents too; case ignored
  // but in 4); 0x4000 halving to an insertion position, 0x8000 halving to a
  // row or -1. The row found, or -1.
  static constexpr uint32_t kSearchModeBits = 0x10007, kSearchInsertionPoint = 0x4000, kSearchHalvingRow = 0x8000;
  virtual int32_t nFindInColumn(const CTypedValue& value, int32_t column, uint32_t flags, int32_t start) noexcept;
  int32_t nBinarySearch(const std::u16string& text, int32_t column, uint32_t flags) noexcept;
  int32_t nLinearSearchText(const std::u16string& text, int32_t column, uint32_t flags, int32_t start) noexcept;
  // A cell's text (leading blanks off) against the searched text by one
  // of the text modes; an unknown mode matches nothing.
  static constexpr uint32_t kMatchAtOrPast = 2, kMatchStartsIgnoringAccents = 16;
  bool bSearchedTextMatches(const std::u16string& cell, const std::u16string& text, uint32_t mode) noexcept;

  // The search index: one column's cells by their text (case ignored),
  // built on the second search in a row on that column that allows it
  // (flag 0x2000, from row 0) and dropped at every change of the rows.
  // Once a rewritten row dropped an index, no search uses one again.
  static constexpr uint32_t kSearchAllowsIndex = 0x2000;
  // Stores a new index; the previous one goes unless it is the same.
  void ReplaceSearchIndex(CValueRowIndex* index) noexcept;
  void OnRowsChanged(int32_t kind, int32_t row) noexcept override;
  // The row found through the index (-1 none) in *row; false when the
  // index declines and the caller scans the rows. A number is looked up
  // by its text, as the scan compares it with the cells.
  bool bIndexedSearch(const CTypedValue& value, int32_t column, uint32_t flags, bool isNumber, int32_t* row) noexcept;
  // A row's cell as an index key.
  bool bReadRowValue(int32_t row, int32_t column, CTypedValue* out) noexcept override;
  CValueRowIndex* searchIndex = nullptr;
  int32_t lastSearchedColumn = -1, lastRowsChange = 0, searchIndexDisabled = 0;

  // The column search box: an edit field laid over the sort column's
  // title, in the table's parent window; each change of its text finds
  // the first row whose cell starts with it. Typing on the table opens it
  // on the search column with the typed character.
  static constexpr uint32_t kMsgSearchOpening = 1843, kEventSearch = 41;
  bool bIsColumnSearchable(int32_t column) noexcept;
  bool bOpenSearchBox(int32_t column) noexcept;
  // Opens the box on the column whose object is the given one and, with a
  // text, searches for it.
  void OpenSearchWithText(const CTableColumn* column, int32_t how, const std::u16string* text) noexcept;
  void CloseSearchBox() noexcept;
  void PlaceSearchBox() noexcept;
  // In the parent window's coordinates; empty without a sort column.
  void GetSearchBoxRect(platform::ui::Rect* rect) noexcept;
  int32_t nTypeAheadColumn() noexcept;
  // The row found for a character typed on the table, or -1.
  virtual int32_t nTypeAhead(char16_t character) noexcept;
  // Keys of the box: Tab and Shift+Tab move it to the next or previous
  // searchable visible column, Enter and Esc close it.
  void OnSearchBoxKey(uint32_t key) noexcept;
  int32_t nSearchFromSearchBox(int32_t column) noexcept;
  // Handles the thread's key messages until none came for 400 ms, or
  // until Enter, Esc, Up or Down waits at the head of the queue.
  void WaitForTyping() noexcept;
  // An editor's value changed as the user typed (event 17) or gave its
  // notice 33: the search box searches; on the add-row placeholder the
  // placeholder becomes a real row holding the value, dropped again when
  // it stays empty.
  static constexpr uint32_t kEditorNotice = 33;
  void OnEditorChanged(CField* editor) noexcept;
  void OnEditorNotice(CField* editor) noexcept;
  // An editor's value set from outside goes into the current row's cell:
  // the row, -1 without one, the column count for an editor of no column.
  int32_t OnEditorValueSet(CField* editor) noexcept;
  // The editors report through their container, the table.
  void OnTemplateValueModified(CField* field, uint32_t flag) noexcept override;
  void OnTemplateValueSet(CField* field, uint32_t flag) noexcept override;
  // A filled editor moves the edit on to the next cell.
  bool bAdvanceFrom(CField* field) noexcept override;
  int32_t nColumnOfEditorField(const CField* editor) const noexcept;
  // Every cell of the row gives an empty text (the placeholder's always).
  bool bRowCellsEmpty(int32_t row) noexcept;
  // The placeholder made a real row (the sort forgotten first), answered;
  // a row holding text is answered unchanged; -1 when the add failed.
  static constexpr uint32_t kAddCommitsPlaceholder = 0x1080;
  int32_t nCommitAddRowPlaceholder(int32_t row) noexcept;
  // The committed row deleted again while all its cells are empty; true
  // when it stays.
  bool bKeepOrDropAddedRow(int32_t row) noexcept;
  // Enter in an editor on a Smartphone (handled, *result 1; 0 when the
  // window went as a combo's list closed).
  void ValidateRowOnEnter(int32_t* result, CField* editor) noexcept;
  // Set while the editors take their cells' values.
  int32_t placingEditors = 0;
  // A text typed in the combo box whose list the table is: the row whose
  // sort column's cell starts with it (exact case first; a browsing table
  // tries capitals last), the value replaced by the cell's trimmed text
  // (a combo column's shown text); -1 for none.
  int32_t nLookupTypedText(CTypedValue* value) noexcept override;
  void GetFoundCellText(int32_t column, int32_t row, CTypedValue* value) noexcept;
  // A cell editor's completion: its column searched for the first cell
  // starting with the text (case ignored), handed back as the lookup does.
  int32_t nFindCellCompletion(CField* editor, const CTypedValue& typed, CTypedValue* found) noexcept override;
  // A table reading a file converts a searched text to the key's form,
  // but for a key whose item takes the text as it stands.
  bool bSearchNeedsKeyFormat(int32_t column) noexcept;
  CTypedValue KeyFormatted(const CTypedValue& value) noexcept;
  // Column events that may refuse; false also when the window went.
  bool bRunSortRequestEvent(int32_t column, bool ascending) noexcept;
  bool bRunSearchEvent(int32_t column) noexcept;
  // The box goes with the table: its window destroyed, the object released.
  void DropSearchBox() noexcept;
  class CTableSearchBox* searchBox = nullptr;
  int32_t typingSearchDisabled = 0;

  // Rows given as values, one per column in column order.
  using RowValues = std::vector<CTypedValue>;
  // Option bits of the adds: 1 from a text; 4 selects the first row
  // appended to an empty table; 0x80 appends even when the table keeps
  // its rows sorted.
  static constexpr uint32_t kAddFromText = 0x1, kAddSelectsFirst = 0x4, kAddIgnoresSort = 0x80;
  // The pieces of a tab-separated text, one text value per column (empty
  // texts for the columns past its end; pieces past the columns ignored).
  RowValues ParseRowText(const std::u16string& text) noexcept;
  // The first `count` values as a tab-separated text into `text` (a value
  // missing past the end an empty piece; a null value's text its
  // conversion's); false, the text emptied, without memory.
  static bool WriteRowText(const RowValues& values, size_t count, std::u16string& text) noexcept;
  // Trailing spaces off the texts, under the application's trim option.
  void TrimTextValues(RowValues& values) noexcept;
  // Appends a row (at its sorted place while the table keeps its rows
  // sorted): the new row's number, -1 on failure.
  int32_t nAddRow(RowValues values, uint32_t options) noexcept;
  int32_t nAddRowFromText(const std::u16string& text, uint32_t options = 0) noexcept;
  int32_t nAddEmptyRow(uint32_t options) noexcept;
  // The rows' own storage: appended, or inserted before a row (-1 for a
  // browsing table, whose rows are its file's); the table is marked
  // modified. In a table holding its file in memory the new row takes the
  // focus unless the options keep it.
  int32_t nAddRowWithValues(const RowValues& values, uint32_t options) noexcept;
  int32_t nInsertRowWithValues(const RowValues& values, int32_t position, uint32_t options) noexcept;
  // Inserts before a row (negative counts as 0; at its sorted place while
  // the table keeps its rows sorted).
  int32_t nInsertRow(RowValues values, int32_t position, uint32_t options) noexcept;
  int32_t nInsertRowFromText(const std::u16string& text, int32_t position, uint32_t options = 0) noexcept;
  // Replaces a row's cells; the row, or -1 for a row that does not exist.
  int32_t nModifyRow(const RowValues& values, int32_t row) noexcept;
  int32_t nModifyRowText(const std::u16string& text, int32_t row) noexcept;
  // A row just made or rewritten from values; a kind may keep some of
  // them elsewhere than in the cells.
  virtual void AfterRowFromValues(int32_t, const RowValues&) noexcept {}
  // A row added to a browsing table is shown after the file's rows with a
  // record of its own until its record is written (the rows are then read
  // again from the file) or the add is cancelled. Flag 8 of the add keeps
  // the focus where it is.
  static constexpr uint32_t kAddKeepsFocus = 0x8;
  int32_t rowBeingAdded = -1;
  CListRow* newRowRecord = nullptr;
  bool bIsRowBeingAdded(int32_t row) const noexcept;
  // -1 without a data source, while a row is being added and for the
  // hierarchical kind.
  int32_t nAddRowBrowsing(const RowValues& values, uint32_t flags) noexcept;
  // An insertion at or past the displayed rows adds after them; -1 before
  // a browsed row, while a row is being added and for the hierarchical kind.
  int32_t nInsertRowBrowsing(const RowValues& values, int32_t position, uint32_t flags) noexcept;
  void BeginRowAdd(const RowValues& values, int32_t position) noexcept;
  void CancelRowAdd() noexcept;
  // After its record was added: the add ends and the rows are read again.
  void EndRowAddWritten() noexcept;
  void FocusNewRow(int32_t row) noexcept;
  int32_t nGetRowCountWithExtra() noexcept override;
  // The row being added to browsed rows is the row under input, with a
  // record of its own.
  bool bIsInputRow(int32_t row) noexcept override { return bIsRowBeingAdded(row); }
  CListRow* pGetSpecialRowRecord(int32_t row) noexcept override;
  // Deletes a row: the row being added is only dropped; rows in memory go
  // with the selection and the edit following.
  bool bDeleteRow(int32_t row) noexcept override;
  bool bDeleteRowInMemory(int32_t row) noexcept;
  // A row of a table holding its file in memory: its record is deleted
  // from the file (a row not written yet has none); false with the error
  // pending when the record cannot be reached or deleted.
  bool bDeleteRecordOfRow(int32_t row) noexcept;
  bool bDeleteBrowsedRow(int32_t row) noexcept;
  // The same for a caller that takes no error object.
  bool bDeleteRowNoError(int32_t row, uint32_t option) noexcept;

  // The row before which values belong in rows sorted on the keys, found
  // by halving: an equal row met first takes the new row before it.
  virtual int32_t nSortedPosition(const std::vector<SSortKey>& keys, RowValues values) noexcept;
  // Values on the keys against a row: 1 when the values come after it (a
  // descending key inverted), -1 before it and for a row that does not
  // exist.
  int32_t nCompareRowWithKeys(const std::vector<SSortKey>& keys, const RowValues& values, int32_t row) noexcept;
  // A row against the values on the keys: positive when the row sorts
  // after them, negative before them and for a row that does not exist.
  int32_t nCompareRowWithValues(const std::vector<SSortKey>& keys, const RowValues& values, int32_t row) noexcept;

  // The painter's step before a cell's text: what a kind draws at the
  // cell's left edge; answers the width the text leaves to it.
  virtual int32_t nPaintBeforeCellText(CPaintContext&, int32_t, int32_t, const platform::ui::Rect&) noexcept {
    return 0;
  }
  // A text a check-box cell shows after its square, which then stands at
  // the cell's left; false for none.
  virtual bool bCheckCellLabel(int32_t /*row*/, int32_t /*column*/, std::u16string* /*label*/) noexcept {
    return false;
  }
  // The square of a check-box cell placed in the cell's inner rectangle
  // (within its grid lines and after its indent), and in the window.
  platform::ui::Rect CheckSquareIn(int32_t row, int32_t column, CCheckBoxCell& box,
                                   const platform::ui::Rect& inner) noexcept;
  platform::ui::Rect CheckSquareAt(int32_t row, int32_t column, CCheckBoxCell& box) noexcept;

  // Clicks in the cell area (the input handler calls them).
  virtual void OnCellAreaButtonDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers) noexcept;
  bool bCellClick(int32_t row, int32_t column, uint32_t modifiers) noexcept;
  void ShowWholeRowInEdit() noexcept;
  // A tap on the drop button of a combo column's cell in the row in edit
  // opens the combo's list.
  void OpenComboOnButton(int32_t row, int32_t column, int32_t x, int32_t y) noexcept;
  // Check-box columns: a cell read as a box value (its text form, bit 2
  // "O"/"N" or bit 4 "1"/"0", in *form), a tap on the square of a cell,
  // the toggle and the write (flag 1 runs the column's modification
  // event; the form bits keep the text form).
  enum BoxValue : int32_t { kBoxUnchecked = 0, kBoxChecked = 1, kBoxIndeterminate = -1 };
  static constexpr uint32_t kCheckRunsEvent = 0x1, kCheckLetters = 0x2, kCheckDigits = 0x4;
  int32_t nCheckBoxValue(int32_t column, int32_t row, uint32_t* form) noexcept;
  bool bCheckBoxClick(int32_t row, int32_t column, int32_t x, int32_t y, uint32_t modifiers) noexcept;
  void ToggleCheckBox(int32_t row, int32_t column) noexcept;
  // Space on the table, no row in edit: toggles the first editable
  // check-box column on the first selected row.
  bool bToggleCheckBoxByKey() noexcept;
  void SetCheckBoxValue(int32_t column, int32_t row, int32_t value, uint32_t flags) noexcept;
  void WriteRowOfCheckBox(int32_t row) noexcept;
  // A tap on an image column: true when it ends there.
  bool bImageColumnClick(int32_t row, int32_t column) noexcept;
  virtual int32_t nRowAtPoint(int32_t x, int32_t y) noexcept;
  // A double tap on a row runs the field's action (the field its action
  // text names runs its event 18); elsewhere nothing.
  bool bAcceptsDoubleClick() noexcept override;
  void RunDoubleClickAction(int32_t x, int32_t y) noexcept override;
  virtual void OnDoubleClickAt(int32_t x, int32_t y) noexcept;
  void ForwardClickToEditor(int32_t column, int32_t x, int32_t y, uint32_t message) noexcept;
  // A button-down that reached an editor's window.
  // Answers the message's result; handled when the table took it.
  int32_t nClickInEditor(int32_t column, int32_t* handled) noexcept;

  // The automatic context menu: the selected rows cut, and the copies of
  // the cell and the column under the menu's point (its row and column
  // kept), of the selected rows and of the whole table, and the paste
  // into the editor of the cell in edit under the point.
  static constexpr uint32_t kCommandCut = 31902, kCommandCopyCell = 31924, kCommandCopyColumn = 32052,
                            kCommandPaste = 31903;
  // The context menu over a cell shows its column's menu (named on the
  // column's editor, "<NO CONTEXT MENU>" none at all), else the table's.
  int32_t OnContextMenu(int32_t x, int32_t y) noexcept override;
  platform::ui::Hmenu pGetColumnPopupMenu(int32_t column) noexcept;
  // The table's own menu (its automatic options, merged as its menu name
  // says) at a screen point, over no cell.
  void ShowAutoMenuAt(int32_t x, int32_t y) noexcept;
  bool bRunMenuShortcut(uint32_t key) noexcept override;
  // A menu command: the table's own, else while a row is in edit the
  // context column's editor's.
  bool bOnCommand(uint32_t command) noexcept;
  bool bHasAutoOptions() noexcept override;
  void AddAutoOptions(platform::ui::Hmenu menu) noexcept override;
  bool bRunCommand(uint32_t command) noexcept override;
  void FillAutoMenu(platform::ui::Hmenu menu) noexcept;
  void AddCopyMenuItems(platform::ui::Hmenu menu, int32_t column, bool enabled) noexcept;
  // The point under the pointer where the menu opens, in the client area.
  platform::ui::Point ContextMenuPoint() noexcept;
  // The copy of the context cell's text (none for an empty text), and of
  // every row (enabled when the table is not empty).
  void AddCopyCellItem(platform::ui::Hmenu menu, const std::u16string& cell) noexcept;
  void AddCopyAllItem(platform::ui::Hmenu menu) noexcept;
  // Enabled while the clipboard holds something and the row in edit has
  // an edit column under the menu's point.
  void AddPasteItem(platform::ui::Hmenu menu) noexcept;
  void PasteIntoContextEditor() noexcept;
  bool bIsAutoCommandAvailable(uint32_t command) noexcept;
  bool bExecuteAutoCommand(uint32_t command) noexcept;
  void CopyContextColumn() noexcept;
  void CutSelectedRows() noexcept;
  int32_t contextRow = -1, contextColumn = -1;
  bool menuFromButton = false;  // the menu opens under the header's button

  // Cell tooltips. The pointer's move hands the cell under it (column -1
  // outside the cells): a column's own tooltip text, else the whole text
  // of a cut-off cell under the show-full-text option (property 162, on
  // by default), else the table's own tooltip.
  void SetTooltip(const std::u16string& text) noexcept;
  bool bHasTooltip() const noexcept { return !currentTooltip.empty(); }
  void RefreshTooltip() noexcept;
  void GetTooltip(std::u16string* out) const noexcept;
  const char16_t* pszTooltip() const noexcept { return currentTooltip.c_str(); }
  virtual void UpdateCellTooltip(int32_t column, int32_t row, bool useColumnText) noexcept;
  void ShowFullTextIfTruncated(int32_t row, int32_t column) noexcept;
  // A cell's fit word, once: whether its text fits the cell and the
  // table's width.
  static constexpr int32_t kCellUnmeasured = 0, kCellFits = 1, kCellCutOff = 2;
  void MeasureCellFit(STableCell& cell, int32_t row, int32_t column, const std::u16string& text) noexcept;
  // In screen coordinates: the line of text of a cell (the cell itself for
  // a row that does not exist), and that of the full-text tooltip's cell.
  void GetCellTextRect(platform::ui::Rect* rect, int32_t row, int32_t column) noexcept;
  // The room a cell keeps left of its text (a tree column's indentation).
  virtual int32_t nCellTextIndent(int32_t /*row*/, int32_t /*column*/) noexcept { return 0; }
  virtual void GetTooltipRect(platform::ui::Rect* rect) noexcept;
  void TrackPointerTooltip(int32_t x, int32_t y) noexcept;
  ILanguageObject* SetProperty4(CTypedValue* value) noexcept override;
  ILanguageObject* SetProperty162(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty162(CTypedValue* out) noexcept override;
  std::u16string currentTooltip;
  int32_t showFullText = 1, tooltipRow = -1, tooltipCellColumn = -1, clickedRow = -1;
  platform::ui::Point pointerPoint{};

  // Saved position and selection, under the field's saved-state key.
  virtual std::u16string GetPersistenceName() noexcept;
  // The position text; false (and nothing kept) for a table without rows.
  bool BuildPositionText(std::u16string* text) noexcept;
  // False with error 10420 in *error (when given) for a text that does
  // not parse; rows past the end are skipped.
  bool bApplyPositionText(const std::u16string& text, CXError* error) noexcept;
  virtual void SavePositionAndSelection() noexcept;
  void RestorePositionAndSelection() noexcept;
  // Once the window is built: the selection follows the data's link, and
  // the saved position and selection come back.
  void OnWindowInitialised() noexcept;
  void RestoreState() noexcept override;
  // At closing, the list's remembered value and the input histories of the
  // columns' edit fields; at opening, those histories come back first.
  void SaveClosingState(uint32_t flags) noexcept override { SaveTableState(flags); }
  virtual void SaveTableState(uint32_t flags) noexcept;
  virtual void RestoreTableState() noexcept;
  CEdit* pHistoryEditorOf(int32_t column) const noexcept;
  std::u16string lastSavedState;
  // The window is being destroyed: the position is saved, the edit and
  // the rows go; the columns stay.
  void OnWindowDestroyed() noexcept;
  // An emptied table showing the placeholder makes it current.
  void AfterRowsCleared() noexcept override;
  // The window's opening step: the table's event 14, then each column's.
  void RunEvent14() noexcept override { OnColumnsRefresh(); }
  void OnColumnsRefresh() noexcept;

  // The controls in the columns ask the table through its cell host.
  static constexpr uint32_t kContextMenuMessage = 0x007B;
  CField* pGetContainer() noexcept override;
  int32_t bSetCellValue(int32_t column, int32_t row, CTypedValue* value) noexcept override;
  bool GetFieldValue(CField* field, CTypedValue* value) noexcept override;
  bool bPaintingRememberedRow() noexcept override;
  bool bPaintingGreyedRow() noexcept override;
  bool bPaintingEditedRow(int32_t row) noexcept override;
  CTypedValue* GetNoColour(CTypedValue* value) noexcept override;
  int32_t nCurrentRowOffsets(int32_t* xOffset, int32_t* heightDifference) noexcept override;
  uint32_t AddRefHost() noexcept override;
  CFieldPainter* pGetCellPainter(CPaintContext* context, const platform::ui::Rect* rect,
                                 uint32_t flags) noexcept override;
  int32_t OnCellContextMenu(platform::ui::Hwnd window, int32_t packedPoint) noexcept override;
  void FocusCellControl(CField* field) noexcept override;
  void Redraw() noexcept override;
  void InvalidateInRows(const platform::ui::Rect& rect, uint32_t flags) noexcept override;
  // The row the painter is drawing (-1 outside painting).
  int32_t paintingRow = -1;

  // Edit state.
  int32_t targetRow = -1, startingEdit = 0, skipCellExit = 0, rowEntryRunning = 0, rowExitRunning = 0, rowMoveRunning = 0;
  int32_t clickForwarding = 0, focusLeaving = 0;
  platform::ui::Point lastClickPoint{};
  // The editor's text when its cell was entered, by column number.
  std::vector<std::u16string> enteredTexts;
  // An edited editor's value went into a cell of the row in edit: the row
  // counts as modified until it is left.
  bool rowTookEdits = false;

  // Members read from and written to the description, and their state.
  int32_t storedSelectionMode = 4;
  int32_t columnCount = 0;
  int32_t addRowPlaceholder = 1, fillColumn = -1, keptOption = 0, rereadRecord = 0, enterKeyOption = 0;
  int32_t tableMenu = 1, sortMenu = 1, secondInput = 1, rowLineCount = 0;
  platform::ui::Rect headerRect{0, 0, 0, kDefaultHeaderHeight};
  int32_t headerMouseState = 0, resizedColumn = -1, pressedColumn = -1, lastSortColumn = -1;
  int32_t lastSortDirection = 0, editing = 0, writeOnLeave = 1, sortColumn = -1, editColumn = -1;
  int32_t dropTargetColumn = -1, tooltipColumn = -1;
  CTypedValue spareCellValue;
  std::vector<CTableColumn*> columns;
  std::vector<int32_t> displayOrder;
  int32_t headerHotTracking = 0, hotColumn = -1, searchBoxShown = 0;
  int32_t alwaysInput = 0, rowChangeGuard = 0, resizingGuard = 0;
  int32_t calculationRows = 0, bandSeparate = 1;
  STableCalculationRow calculation[3];
  int32_t recomputePending = 0;
  int32_t headerHeight = kDefaultHeaderHeight, fixedHeaderHeight = -1, hotTitle = -1;
  int32_t mergedCells = 0, rowResize = 0, horizontal = 0, cellProperties = 0;
  int32_t saveState = 0, sortArrowWidth = 16, sortArrowHeight = 16, resizeOption = 1;
  int32_t textOption = 0;
  std::u16string optionText;
  int32_t extension = 0, scrollOption = 0, selectionMode = 4, selectionOverride = 0;
  // The list-base input option and the appearance's input flag.
  int32_t listInputOption = 1, appearanceInput = 0;
  // The field's colour table as the description holds it.
  std::vector<uint8_t> colourTable{0};

 protected:
  ~CTable() override;
  // The table's language object (CTableLanguageObject).
  CLanguageCompanion* pMakeCompanion() noexcept override;
  // The table is drawn by its own painter.
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  // What the language reads as the table's font; its handle is made on
  // first use and goes with the table.
  std::unique_ptr<FontDescription> fontDescription_;
  bool bReadCalculationRecord(CBinaryStream& stream) noexcept;
  bool bWriteCalculationRecord(CBinaryStream& stream) noexcept;
  bool bReadTableTail(CBinaryStream& stream, int32_t v, uint32_t blockEnd) noexcept;
  bool bReadDialogColumn(CBinaryStream& stream, CTableColumn* column) noexcept;
  platform::ui::Rect RowRectAlongColumns(int32_t row) noexcept;
  bool bWriteColumnList(CBinaryStream& stream) noexcept;
  void RunListMove(RowMove operation, int32_t rowArgument) noexcept;
  bool bColumnInText(int32_t column, uint32_t options) const noexcept;
  void GetLinesOfRows(const std::vector<int32_t>& rows, std::u16string& text, uint32_t options) noexcept;
  void GetLinesOfColumns(const std::vector<int32_t>& rows, std::u16string& text, uint32_t options) noexcept;
  // A row move made by a key in edit: the cell left towards the target
  // row, the move, then the edit column (or the first editable one)
  // entered again.
  void ReenterAfterMove(RowMove operation, int32_t target, int32_t column) noexcept;
  // After a change of columns: the calculation rows' cells follow the count.
  void ColumnsChanged() noexcept;
  // No editor stands in the client area.
  bool bAllEditorsParked() noexcept;
  uint32_t nRowStateFlags(int32_t row) noexcept;
  void DisplayTooltip(const std::u16string& text, int32_t column) noexcept;
  void ClearTooltip(int32_t column) noexcept;
  // The column's own tooltip when asked for, else the one the program gave
  // the cell.
  std::u16string CellTooltipText(int32_t column, int32_t row, bool useColumnText) noexcept;
};

// Installs the table as the creator of its kind in the control factory.
void InstallTableKind() noexcept;
