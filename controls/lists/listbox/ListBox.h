#pragma once
// CListBox: the field of control type 7, a scrollable list of text rows
// with single or multiple selection, optional sorting and an optional
// extra first row, whose rows come from the program (its own rows) or from
// a data file browsed through its content model. It lays its rows out,
// scrolls, selects, moves the current row with the keys and finds rows by
// typed characters; it draws through its painter and takes input through
// its handler.
#include <cstdint>
#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/lists/companions/CompanionField.h"
#include "controls/lists/content/ListContent.h"
#include "controls/lists/content/ListRowSink.h"

// One row of a list filled by program.
struct ListOwnRow {
  std::u16string text;
  uint32_t flags = 0;
  int32_t position = -1;
};

class CListBox : public CCompanionField, public IListRowSink {
 public:
  static constexpr uint32_t kControlType = 7;
  static constexpr int32_t kWrittenVersion = 624, kOldestVersion = 602, kNewestVersion = 711;
  // Row flags.
  static constexpr uint32_t kRowSelected = 0x1;
  static constexpr uint32_t kRowLocked = 0x780;
  // Fill modes.
  static constexpr int32_t kFillByProgram = 0, kFillBrowse = 1, kFillMemory = 2, kFillVariable = 3;
  static constexpr int32_t kDefaultRowHeight = 16;
  static constexpr uint32_t kTypedSearchPauseMs = 1000;
  // Search flags.
  static constexpr uint32_t kSearchWhole = 0x1, kSearchTrim = 0x2, kSearchCaseSensitive = 0x10,
                            kSearchAfterCurrent = 0x20;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  CListBox() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  const char16_t* pszClassName() noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;

  // The list part of the description alone (the kinds built on the list
  // box and the combos call these for their embedded list).
  bool bWriteListPart(CBinaryStream& stream) noexcept;
  void ReadListPart(CBinaryStream& stream) noexcept;

  // Rows filled by program.
  int32_t nGetRowCount() noexcept;
  // The text of a row as the list shows it (the extra first row included),
  // and of a row of its own rows or of the content model's rows alone.
  const std::u16string* pszGetRowText(int32_t row) noexcept;
  const std::u16string* pszGetRowTextAt(int32_t row) noexcept;
  // Appends a row given by program (-1 for a browsing list).
  int32_t nAppendRow(const std::u16string& text, uint32_t flags) noexcept;
  int32_t nReplaceRowText(int32_t row, const std::u16string& text) noexcept;
  int32_t nGetSortOptions() const noexcept { return sortOptions; }
  // Every row's text, one per line; and the selected rows' texts.
  std::u16string GetAllRowsText() noexcept;
  std::u16string GetSelectedRowsText() noexcept;
  int32_t nAddRowText(const std::u16string& text, uint32_t flags = 0) noexcept;
  int32_t nInsertRowText(const std::u16string& text, int32_t row) noexcept;
  void SetRowText(int32_t row, const std::u16string& text) noexcept;
  bool bDeleteRow(int32_t row) noexcept;
  void DeleteAll() noexcept;
  void FillFromText(const std::u16string& text, uint32_t flags) noexcept;
  void MoveRow(int32_t from, int32_t to) noexcept;
  void SwapRows(int32_t a, int32_t b) noexcept;
  int32_t nCompareRows(int32_t a, int32_t b) noexcept;

  // Binding to a data file through the content model.
  void SetListSource(IListSource* source) noexcept { source_ = source; }
  bool bBindAndFill() noexcept;
  CListContent& Content() noexcept { return content_; }

  // Layout and vertical scrolling.
  int32_t nGetRowHeight() const noexcept { return rowHeight_; }
  void SetRowHeight(int32_t height) noexcept;
  int32_t nGetPageRowCount() const noexcept { return pageRows_; }
  int32_t nVisibleRows() const noexcept { return visibleRows_; }
  int32_t nFirstVisibleRow() const noexcept { return firstVisible_; }
  int32_t nLastVisibleFrom(int32_t first) noexcept;
  bool bPartialLastRow() const noexcept { return partialLastRow_; }
  // Lays the rows out again; answers the visible row count.
  int32_t nRecomputeVisibleRows() noexcept;
  // 1 when the first visible row changed.
  int32_t nSetFirstVisibleRow(int32_t row) noexcept;
  int32_t nGetLastVisibleRow() noexcept { return nLastVisibleFrom(firstVisible_); }
  int32_t nRowsInHeight(int32_t height) const noexcept { return std::max(height, 0) / rowHeight_; }
  bool bIsRowFullyVisible(int32_t row) noexcept;
  bool bIsLastRowWhole() const noexcept { return !partialLastRow_; }
  void LineDown() noexcept { bScrollBy(1); }
  void LineUp() noexcept { bScrollBy(-1); }
  void PageDown() noexcept { bScrollBy(std::max(pageRows_, 1)); }
  void PageUp() noexcept { bScrollBy(-std::max(pageRows_, 1)); }
  void ScrollToTop() noexcept { nSetFirstVisibleRow(0); }
  void ScrollToBottom() noexcept { nSetFirstVisibleRow(INT32_MAX); }
  void ScrollToRow(int32_t row) noexcept { EnsureRowVisible(row); }
  bool bScrollBy(int32_t rows) noexcept;
  void EnsureRowVisible(int32_t row) noexcept;
  int32_t nRowFromPoint(int32_t x, int32_t y) noexcept;
  platform::ui::Rect GetRowRect(int32_t row) noexcept;

  // Selection.
  bool bMultipleSelection() const noexcept { return multipleSelection && !owningCombo; }
  bool bIsRowSelected(int32_t row) noexcept;
  bool bSelectRow(int32_t row, bool selected) noexcept;
  void UnselectAll() noexcept;
  void UnselectRow(int32_t row) noexcept { bSelectRow(row, false); }
  void SelectAll() noexcept;
  // Adds every row from one row to another to the selection.
  void SelectRange(int32_t from, int32_t to) noexcept;
  void DeleteSelectedRows() noexcept;
  // The n-th selected row in row order (-1 when none).
  int32_t nGetSelectedRowInOrder(int32_t n) noexcept;
  const std::vector<int32_t>& SelectedRows() const noexcept { return selection_; }
  int32_t nSelectedRow() noexcept { return selection_.empty() ? -1 : selection_.front(); }
  // The gesture on a row: a plain tap selects it alone, Ctrl toggles it in
  // a multiple-selection list, Shift selects from the current row.
  void RunSelectionAction(int32_t row, uint32_t modifiers) noexcept;

  // Navigation and the current row.
  int32_t nGetCurrentRow() const noexcept { return currentRow_; }
  void SetCurrentRow(int32_t row) noexcept;
  // The row a navigation constant ("tdSuivant", "tdPrecedent", "tdPremier",
  // "tdDernier", "tdPageSuivante", "tdPagePrecedente") leads to from a row.
  int32_t nNavigate(int32_t row, const std::u16string& constant) noexcept;
  bool bIsRowLocked(int32_t row) noexcept;
  // The flags of a row filled by program (selection and lock bits).
  void SetRowFlags(int32_t row, uint32_t flags) noexcept;
  int32_t nNextRow(int32_t row) noexcept;
  int32_t nPreviousRow(int32_t row) noexcept;
  void MoveNext() noexcept;
  void MovePrevious() noexcept;
  void MovePageDown() noexcept;
  void MovePageUp() noexcept;
  void MoveFirst() noexcept;
  void MoveLast() noexcept;
  // Moves by a key (arrows, pages, home, end); false for other keys.
  bool bNavigateByKey(uint32_t key, uint32_t modifiers) noexcept;

  // Finding rows by text.
  int32_t nFindText(const std::u16string& text, uint32_t flags, int32_t first) noexcept;
  int32_t nFindValue(const CTypedValue& value, uint32_t flags, int32_t first) noexcept;
  int32_t nFindRowByValue(const std::u16string& text, uint32_t flags, int32_t first) noexcept;
  int32_t TypedSearch(char16_t character) noexcept;

  // IListRowSink.
  int32_t nMaximumRows() noexcept override { return maximumRows > 0 ? maximumRows : kDefaultMaximumRows; }
  int32_t nFillMode() noexcept override { return fillMode; }
  bool bAscending() noexcept override { return ascendingBrowse != 0; }
  std::u16string DefaultBrowseItem() noexcept override { return browseItem; }
  bool bPrefixSearch() noexcept override { return searchOption != 0; }
  int32_t nFixedRowCount() noexcept override { return fixedRowCount; }
  int32_t nFirstPageRows() noexcept override { return std::max(pageRows_ + 1, 1); }
  bool bMakeItemData(IListSource* source, const std::u16string& file, std::u16string* out) noexcept override;
  void RowChanged(int32_t row, uint32_t flags) noexcept override;
  platform::ui::Hwnd hTimerWindow() noexcept override { return hWnd(); }
  void BackgroundStepped(bool ended) noexcept override;
  void ShowLimitMessage(int32_t maximum) noexcept override;

  // Description fields.
  int32_t multipleSelection = 0, programmedBrowse = 0, sorted = 0, languageOptionA = 1;
  std::u16string initialRowsText, linkedFile, browseItem, initialBrowseItem, displayedItem, storedItem;
  int32_t ascendingBrowse = 1;
  int32_t verticalScrollMode = 1, horizontalScrollMode = 1, columnsPerLine = 1;
  int32_t extraFirstRow = 0;
  std::u16string extraRowCaption, extraRowValue;
  CTypedValue searchValue;
  int32_t searchOption = 1, browsePixelScrolling = 0, variableRowHeights = 0;
  int32_t storedValueFlag = 0, languageOptionB = 0, fillMode = kFillByProgram, maximumRows = 0;
  int32_t sortOptions = -1, pixelScrolling = 1, forcedPixelScrolling = 0, tooltipReset = 1;
  int32_t pressHighlightMode = -1;
  int32_t extensionOption = 0, extensionKind = 0;
  CTypedValue extensionValue;
  int32_t languageOptionE = 0, languageOptionF = 0;
  int32_t fixedRowCount = -1;
  CField* owningCombo = nullptr;
  // The selection events the list ran, and the row limit it last reported.
  int32_t selectionEvents = 0;
  int32_t limitMessage = 0;

 protected:
  ~CListBox() override;
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;

 private:
  bool bBrowsing() const noexcept { return fillMode == kFillBrowse; }
  void RowsChanged() noexcept;
  void DeleteRowFixup(int32_t row) noexcept;
  void SyncCache() noexcept;
  void InvalidateRow(int32_t row) noexcept;

  std::vector<ListOwnRow> rows_;
  CListContent content_;
  IListSource* source_ = nullptr;
  std::vector<int32_t> selection_;
  int32_t rowHeight_ = kDefaultRowHeight;
  int32_t firstVisible_ = 0, visibleRows_ = 0, pageRows_ = 0, currentRow_ = -1;
  bool partialLastRow_ = false;
  int32_t browseRowCount_ = 0;
  std::u16string typedPrefix_, typedKeys_;
  uint32_t lastKeyTick_ = 0;
  bool typedOnce_ = false;
};

// Installs the list box as the creator of its kind in the control factory.
void InstallListBoxKind() noexcept;
