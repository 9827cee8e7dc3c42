#pragma once
// CListBox: the field of control type 7, a scrollable list of text rows
// with single or multiple selection, optional sorting and an optional
// extra first row, whose rows come from the program (its own rows), from
// a data file browsed through its content model, or from the elements of a
// language variable. It lays its rows out,
// scrolls, selects, moves the current row with the keys and finds rows by
// typed characters; it draws through its painter and takes input through
// its handler.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/appearance/kinetic/KineticScroller.h"
#include "controls/lists/companions/CompanionField.h"
#include "controls/lists/content/ListContent.h"
#include "controls/lists/content/ListRowSink.h"
#include "controls/lists/listbox/ItemStrip.h"
#include "controls/lists/listbox/ListBoxRows.h"
#include "controls/objectmodel/component/MessageTexts.h"

struct IDatabaseContextFace;
class CContextListSource;

class CTextPairStyleDesc;

class CListBox : public CCompanionField,
                 public IListRowSink,
                 public IListContentSource,
                 public IKineticTarget {
 public:
  static constexpr uint32_t kControlType = 7;
  // The message that names the kind in the language's error messages.
  static constexpr uint32_t kKindNameMessage = kTypeNameListBox;
  static constexpr int32_t kWrittenVersion = 624, kOldestVersion = 602, kNewestVersion = 711;
  // Row flags.
  static constexpr uint32_t kRowSelected = 0x1;
  static constexpr uint32_t kRowLocked = 0x780;
  // Fill modes.
  static constexpr int32_t kFillByProgram = 0, kFillBrowse = 1, kFillMemory = 2, kFillVariable = 3;
  static constexpr int32_t kDefaultRowHeight = 16;
  static constexpr uint32_t kTypedSearchPauseMs = 1000;
  // Text flags: kTextStored the row's stored text; else the row's value.
  static constexpr uint32_t kTextStored = 0x10;
  // Search flags.
  static constexpr uint32_t kSearchWhole = 0x1, kSearchTrim = 0x2, kSearchCaseSensitive = 0x10,
                            kSearchAfterCurrent = 0x20;

  static int32_t nCreate(IFieldWindowPart** out) noexcept;
  CListBox() noexcept;

  uint32_t nGetControlType() noexcept override { return kControlType; }
  uint32_t nGetKindNameMessage() noexcept override { return kKindNameMessage; }
  // The language's LIST[n]: the object of row n (from 1), with one
  // reference for the caller; a list whose rows belong to a table or a
  // repeater answers as any field held there.
  ILanguageObject* pGetElement(int32_t number, CXError* error) noexcept override;
  const int32_t* pElementList0() noexcept override;
  const char16_t* pszWindowClassName() noexcept override;
  // An owned list of the default colour takes its owner window's.
  uint32_t nBackgroundColour() noexcept override;
  // The native list's style words: a multiple-selection list of any height
  // (the field draws and selects its rows itself), multi-column with more
  // than one column per line, with the bars its modes always show. A bar
  // shown by the list keeps its bit: the list shows and hides it itself.
  static constexpr uint32_t kMultipleSel = 0x8, kNoIntegralHeight = 0x100, kMultiColumn = 0x200,
                            kExtendedSel = 0x800, kDisableNoScroll = 0x1000;
  void AdjustStyles(uint32_t* style, uint32_t* exStyle) noexcept override;
  bool bWriteDescription(CBinaryStream& stream) noexcept override;
  void ReadDescription(CBinaryStream& stream) noexcept override;
  void AfterCreate(uint32_t* flags, uint32_t wParam, int32_t lParam) noexcept override;
  // A list of rows that selects one row by its number, and has no value
  // described nor an owning combo, starts on its first row.
  void ApplyDescribedValue() noexcept override;
  // A row can be taken: by a field that takes input, or by a read-only
  // kind whose own test accepts (the selecting tables).
  bool bSelectionPossible() noexcept;
  virtual bool bSelectsWhileReadOnly() noexcept { return false; }
  void PaintContent(platform::ui::Hdc dc) noexcept override;
  void OnClientSize(int32_t width, int32_t height) noexcept override;
  // Drawing turned back on lays out what changed while it was off.
  int32_t nDefaultProcessing(platform::ui::Hwnd window, uint32_t message, uint32_t wParam,
                             int32_t lParam) noexcept override;
  // The value set by the program; the table or repeater holding the list
  // hears of it.
  ILanguageObject* SetProperty1(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty1(CTypedValue* out) noexcept override;
  // The list's properties: emptiness (27), memory list (58), initial rows
  // (66), sorted (68), row height (81), columns per line (104), sort
  // options (154), multiple selection (156), content (164), fill mode (174).
  ILanguageObject* GetProperty27(CTypedValue* out) noexcept override;
  // The alignment of the row text, across (40) and down (41): 0 left or
  // top, 1 centred, 2 right or bottom.
  ILanguageObject* SetProperty40(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty40(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty41(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty41(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty58(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty58(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty66(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty66(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty68(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty68(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty81(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty81(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty104(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty104(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty154(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty154(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty156(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty156(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty164(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty164(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty174(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty174(CTypedValue* out) noexcept override;
  // The scroll options: the field's tab bits, and bit 0x10, which lets a
  // browsing list follow the thumb while it is dragged.
  static constexpr int32_t kLiveThumbTrackingBit = 0x10;
  ILanguageObject* SetProperty65(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty65(CTypedValue* out) noexcept override;
  // The finger-drag switch: a drag scrolls the rows and a quick lift
  // flicks them on.
  ILanguageObject* SetProperty199(CTypedValue* value) noexcept override;
  // The rows' text margin (negative taken as 0); read as every field's.
  ILanguageObject* SetProperty149(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty199(CTypedValue* out) noexcept override;
  // The list's value: the number of the current row (1-based) in a list
  // the program fills or without stored item, else the current row's
  // stored item; the displayed value (46) and the stored value (96).
  bool bValueIsRowNumber() const noexcept { return fillMode == kFillByProgram || storedItem.empty(); }
  // A list the program fills with the stored-value flag: its value is the
  // row's own value; a table's stays its row number.
  bool bValueIsRowText() const noexcept { return fillMode == kFillByProgram && storedValueFlag && !bIsTable(); }
  virtual bool bIsTable() const noexcept { return false; }
  void GetRowValue(int32_t row, CTypedValue* value, bool display, uint32_t markupFlags) noexcept;
  void GetEmptyValue(CTypedValue* value) noexcept;
  // The stored item is of a kind the data file orders as a number.
  bool bStoredItemIsOrdinal() noexcept;
  void GetStoredValueOfRow(int32_t row, CTypedValue* value, uint32_t flags) noexcept;
  // The row a value names (-1: none; outOfRange set for a row number past
  // the rows there are).
  int32_t nFindRowOfValue(const CTypedValue& value, bool* outOfRange) noexcept;
  void SetValue(const CTypedValue& value) noexcept;
  ILanguageObject* GetProperty46(CTypedValue* out) noexcept override;
  ILanguageObject* GetProperty96(CTypedValue* out) noexcept override;
  // Changes the fill mode (0 to 3): the selection, the current row and
  // the scroll go; a list leaving memory mode loses its rows.
  void SetFillMode(int32_t mode) noexcept;
  int32_t nGetFillMode() const noexcept { return fillMode; }
  // A kind that holds its bound rows in memory takes a browsing mode as
  // linked and loaded in memory; its description keeps browsing.
  virtual bool bLoadsBrowsedRows() noexcept { return false; }
  int32_t nDescribedFillMode() const noexcept { return browseDescribed_ && fillMode == kFillMemory ? kFillBrowse : fillMode; }
  // Takes a new count only in a list already showing several columns.
  bool SetColumnsPerLine(int32_t count) noexcept;
  bool bIsMultiColumn() const noexcept { return columnsPerLine > 1; }

  // The list part of the description alone (the kinds built on the list
  // box and the combos call these for their embedded list).
  bool bWriteListPart(CBinaryStream& stream) noexcept;
  void ReadListPart(CBinaryStream& stream) noexcept;

  // Rows as callers see them: a browsing list counts its extra first row.
  // The outer operations only call the inner ones, which a derived kind
  // may replace.
  int32_t nGetRowCount() noexcept { return nGetDisplayRowCount(); }
  virtual int32_t nGetDisplayRowCount() noexcept { return nGetRowCountWithExtra(); }
  virtual int32_t nGetRowCountWithExtra() noexcept;
  // The text of a row as the list shows it (the extra first row included),
  // and of a row of its own rows or of the content model's rows alone.
  const std::u16string* pszGetRowText(int32_t row) noexcept;
  const std::u16string* pszGetRowTextAt(int32_t row) noexcept;
  // The record of a row: an own row's (filled by program or read into
  // memory), or the content model's in a browsing list, whose extra first
  // row has a record of its own; without the extra row for the At form.
  CListRow* pGetRowRecord(int32_t row) noexcept;
  CListRow* pGetRowRecordAt(int32_t row) noexcept;
  // Special rows of a kind hold no data of the list: they carry no selected
  // mark, are never pinned and only leave the selection when the selected
  // rows are deleted. bIsInputRow: the row under input;
  // pGetSpecialRowRecord: the record of a row the kind keeps itself, after
  // a browsing list's content rows. None in the list box.
  virtual bool bIsInputRow(int32_t) noexcept { return false; }
  virtual CListRow* pGetSpecialRowRecord(int32_t) noexcept { return nullptr; }
  bool bIsSpecialRow(int32_t row) noexcept { return bIsInputRow(row) || pGetSpecialRowRecord(row); }
  // Whether the list can have a selection and a current row.
  virtual bool bCanHaveCurrentRow() noexcept { return true; }
  // Rows changed from another thread are changed on the window's thread
  // by these messages, sent and answered there.
  static constexpr uint32_t kMsgAppendRow = 1869, kMsgDeleteRow = 1892, kMsgReplaceRow = 1899,
                            kMsgDeleteAll = 1904;
  // The add flag of message 1869 that keeps a sorted list in order.
  static constexpr uint32_t kAddInOrder = 0x80000000;
  bool bWindowOnOtherThread() noexcept;
  // Appends a row given by program (-1 for a browsing list).
  int32_t nAppendRow(const std::u16string& text, uint32_t flags) noexcept;
  int32_t nReplaceRowText(int32_t row, const std::u16string& text) noexcept;
  // The comparison options in force (an explicit sort's while it runs).
  int32_t nGetSortOptions() const noexcept { return sortOptions; }
  // Every row's text, one per line; and the selected rows' texts in row
  // order (text flags of GetRowTextByFlags).
  virtual std::u16string GetAllRowsText(uint32_t flags = kTextStored) noexcept;
  virtual std::u16string GetSelectedRowsText(uint32_t flags = kTextStored) noexcept;
  int32_t nAddRowText(const std::u16string& text, uint32_t flags = 0) noexcept;
  virtual int32_t nInsertRowText(const std::u16string& text, int32_t row) noexcept;
  // Own rows: appended with a record position and an element (marked for
  // refresh), deleted, replaced, freed, and the state after all are gone.
  static constexpr int32_t kRowRefreshMark = 0x20;
  // The refresh mark: the row's display is to run again. Set or cleared
  // on the row's record (a browsing list's content row too; not on its
  // extra first row); tested on an own row, never while the field closes.
  void SetRefreshMark(int32_t row, bool on) noexcept;
  bool bNeedsRefresh(int32_t row) noexcept;
  // A list the program fills, displayed again by the program: every row
  // marked, the field repainted.
  void RefreshAllOwnRows() noexcept;
  int32_t nAppendRowData(const std::u16string& text, int32_t position, int32_t element) noexcept;
  void DeleteRow(int32_t row, uint32_t freeFlags) noexcept;
  void SetRowData(int32_t row, const std::u16string& text) noexcept;
  // A kind that keeps more in its rows' records sets up the record of a
  // row just placed among the own rows, and takes it back when freed.
  virtual void NewRowRecord(int32_t /*row*/) noexcept {}
  virtual void FreeRowRecord(CListRow* record, uint32_t flags) noexcept;
  void FreeAllRows(bool releaseBlock, bool clearContent) noexcept;
  void ClearRowsState() noexcept;
  // After the row height changed.
  void ResetDisplay() noexcept;
  void ModifyRowText(int32_t row, const std::u16string& text) noexcept { SetRowText(row, text); }
  virtual void SetRowText(int32_t row, const std::u16string& text) noexcept;
  virtual bool bDeleteRow(int32_t row) noexcept;
  void DeleteAll() noexcept;
  // Run once the rows were emptied.
  virtual void AfterRowsCleared() noexcept {}
  // Every road that adds, inserts, deletes, moves, sorts, empties or
  // rewrites the own rows tells it here once per row it touches (the row,
  // or 0 for all of them), after the change.
  enum RowsChange : int32_t {
    kRowsAdded = 1, kRowsInserted = 2, kRowsDeleted = 3, kRowsSorted = 4, kRowsMoved = 5, kRowsEmptied = 6,
    kRowCellsResized = 7, kRowRewritten = 8
  };
  virtual void OnRowsChanged(int32_t /*kind*/, int32_t /*row*/) noexcept {}
  // Replaces the own rows by the lines of a text.
  void FillFromText(const std::u16string& text) noexcept;
  void MoveRow(int32_t from, int32_t to) noexcept;
  // A stored row number follows its row when a row moves.
  static void FollowMove(int32_t& row, int32_t from, int32_t to) noexcept;
  void SwapRows(int32_t a, int32_t b) noexcept;
  // The current row, the selected rows and the band's rows follow two
  // exchanged rows.
  void SwapCurrentRow(int32_t a, int32_t b) noexcept;
  int32_t nCompareRowsForward(int32_t a, int32_t b) noexcept { return nCompareRows(a, b); }
  virtual int32_t nCompareRows(int32_t a, int32_t b) noexcept;

  // Binding to a data file through the content model.
  void SetListSource(IListSource* source) noexcept { source_ = source; }
  // Refills a bound list from its source (the list's own when none is
  // given): flag 0x2 keeps row 0 unselected. Nothing in fill mode 0. A
  // kind may do more around it.
  static constexpr uint32_t kRefillNoSelection = 0x2, kRefillOnOpen = 0x10;
  virtual int32_t nBoundOperation(uint32_t flags, IListSource* source, int32_t* filled) noexcept;
  // Whether the data file's current record stays the program's across a
  // refill (not for the tables, whose rows are the records they edit).
  virtual bool bKeepsFilePlace() noexcept { return true; }
  // Reads the shown rows again from their records (a list of its own
  // rows is drawn again); true when the kind did.
  virtual bool bRereadShownRows() noexcept;
  void RedisplayRows() noexcept;
  bool bRefill(uint32_t flags, IListSource* source, int32_t* filled) noexcept;
  // The first fill when the window opens, and the fill-done event (35),
  // run once per fill.
  void OnWindowOpened() noexcept;
  // The first fill of a list part when its owner's window is made (the
  // owner's source when none is given); not for a programmed browse.
  void InitialFill(IListSource* source, CField* caller) noexcept;
  void RunFillDone() noexcept;
  bool bFillDone() const noexcept { return fillDone_; }
  // A browsing list whose source changed refills (true).
  bool bRefillIfSourceChanged() noexcept;
  // The source and its items: a source name or a browse item changed
  // refills a list that has a window.
  void SetSourceName(const std::u16string& name) noexcept;
  // The source text as property 48 and the description hold it: the
  // browsed source's name (a kind may hold a list of sources there).
  virtual const std::u16string& SourceText() noexcept { return linkedFile; }
  static constexpr uint32_t kBrowseItemInitialToo = 0x10, kBrowseItemForce = 0x20;
  void SetBrowseItem(const std::u16string& item, bool descending, uint32_t flags) noexcept;
  bool RefillAfterSourceChange(bool reread) noexcept;
  ILanguageObject* SetProperty48(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty48(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty49(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty49(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty50(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty50(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty51(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty51(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty62(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty62(CTypedValue* out) noexcept override;
  ILanguageObject* SetProperty63(CTypedValue* value) noexcept override;
  ILanguageObject* GetProperty63(CTypedValue* out) noexcept override;
  CListContent& Content() noexcept { return content_; }
  // The data file road: the source given by SetListSource, else the
  // field's database context read through a CContextListSource.
  IListSource* pDataFileSource() noexcept;
  IDatabaseContextFace* pFieldDatabaseContext() noexcept;
  // Rows filled by program from the records of a file: flag 0x1 quiet,
  // 0x2 keeps the rows there are; a count of 0 reads every record.
  static constexpr uint32_t kFillQuiet = 0x1, kFillKeepRows = 0x2;
  bool FillFromSource(const std::u16string& name, int32_t count, uint32_t flags, IListSource* source) noexcept;
  // The source given, else the data file road's; error 10039 without one.
  IListSource* pFillSource(IListSource* given) noexcept;
  // Binds the file for a fill: a list without displayed item shows the
  // file's first item, and a file whose kind has no key order (the kind
  // codes '7' and ';') is read without browse item.
  bool bOpenSourceItems(IListSource* source, const std::u16string& name, bool quiet) noexcept;
  void SetDisplayedItemFromDescription(IListSource* source, const std::u16string& file) noexcept;
  // Reads the rows in the browse order from its first record on through a
  // file browser; a count of 0 reads every record. False when a record's
  // row cannot be made (the file goes back to the last record read).
  bool bReadRows(IListSource* source, int32_t count) noexcept;
  // The row of the source's current record: its displayed item, and the
  // stored item in the row's markup.
  bool bRecordRowText(IListSource* source, std::u16string* text) noexcept;
  bool FillFromDataFile(const std::u16string& file, const std::u16string& browse, const std::u16string& displayed,
                        const std::u16string& stored) noexcept;
  // An item of the source's current record ("Name[2]" reads "Name"); a
  // failed read gives the null value. Flag 0x1 does not ask the source.
  // Read from the list's file, or from `file` when given.
  bool bGetItemValue(CTypedValue* value, IListSource* source, const std::u16string& item, uint32_t flags,
                     const std::u16string* file = nullptr) noexcept;
  bool bGetItemText(std::u16string* text, IListSource* source, const std::u16string& item, uint32_t flags,
                    const std::u16string* file = nullptr) noexcept;
  // The displayed item of the current record (flag: without the source),
  // and a value's text (a null value: an empty text).
  bool bGetRowItemValue(CTypedValue* value, IListSource* source, bool flag) noexcept;
  static std::u16string pszValueText(const CTypedValue& value) noexcept;
  // While the background count runs, rows are read until they fill the
  // height; answers whether the count still runs.
  bool FetchRowsForHeight(int32_t height) noexcept;
  // The list follows its file's current record.
  void SyncWithCurrentRecord() noexcept;
  // The display of the file's current record: its row (found by the browse
  // item's value after a refill) current and selected, with event 14
  // before and the selection event 33 after.
  void SelectCurrentRecordRow() noexcept;

  // Row enumeration (the walk of the list's rows by other libraries): it
  // moves neither the current row nor, in a browsing list, the cache. A
  // browsing list walks its records from the first in its order and gives
  // the walked record as the record of every row; the file's position is
  // given back at the end. An enumeration begun inside another suspends it
  // until it ends. The steps: kEnumerateBegin..kEnumerateKindStep.
  static constexpr int32_t kEnumerateBegin = 0, kEnumerateNext = 1, kEnumeratePrevious = 2, kEnumerateEnd = 3,
                           kEnumerateKindStep = 4;
  void SetEnumerationRow(int32_t row) noexcept;
  int32_t nEnumerationRow() const noexcept { return enumeration_.row; }
  bool BeginEnumeration() noexcept;
  bool bNextEnumeratedRow() noexcept;
  bool bPreviousEnumeratedRow() noexcept;
  void EndEnumeration() noexcept;
  bool nEnumerationStep(int32_t kind) noexcept;
  // The text of the record a browsing list's enumeration stands on
  // (nullptr: none), whatever row the language addresses.
  const std::u16string* pszWalkedRecordText() const noexcept;
  // A kind's own step of an enumeration (its extra rows): none here.
  virtual bool bKindEnumerationStep() noexcept { return false; }
  // The row the language addresses: while it differs from the enumeration
  // row it is read instead of the walked record; a browsing list positions
  // its file on it when the cache does not hold it (-1: none).
  void SetExplicitRow(int32_t row) noexcept;
  // While one lives the rows give their own records, a running walk
  // aside (the painter shows the rows, not the walk).
  class CRowsAsShown {
   public:
    explicit CRowsAsShown(CListBox* list) noexcept : list_(list), was_(list->rowsAsShown_) { list->rowsAsShown_ = true; }
    ~CRowsAsShown() { list_->rowsAsShown_ = was_; }
    CRowsAsShown(const CRowsAsShown&) = delete;
    CRowsAsShown& operator=(const CRowsAsShown&) = delete;

   private:
    CListBox* list_;
    bool was_;
  };

  // Rows a derived kind keeps but does not show (a collapsed branch of a
  // tree): they take no place in the layout and the keys step over them.
  // In the list box, the rows the program hid (flag kHiddenRow), once it
  // hid one; a multi-column list shows every row.
  virtual bool bHidesRows() noexcept { return rowsHidden_ && !bIsMultiColumn(); }
  virtual bool bRowHidden(int32_t row) noexcept { return bHidesRows() && (nOwnFlags(row) & kHiddenRow); }
  // Hides or shows a row the program filled: the rows are laid out again
  // and the list repainted (ListBoxHiddenRows.cpp).
  static constexpr uint32_t kHiddenRow = 0x200;
  void SetRowHidden(int32_t row, bool hidden) noexcept;
  // The row reached from `row` after `steps` shown rows (negative: back),
  // kept inside the rows; the shown rows from `from` up to `to`; and the
  // shown row at or before a row (row 0 when none is). A kind that hides
  // rows by branches counts them by branches.
  virtual int32_t nStepShownRows(int32_t row, int32_t steps) noexcept;
  virtual int32_t nShownRowsBetween(int32_t from, int32_t to) noexcept;
  virtual int32_t nShownRowAtOrBefore(int32_t row) noexcept;

  // Layout and vertical scrolling.
  int32_t nGetRowHeight() const noexcept { return rowHeight_; }
  // One line of the field's text and a pixel above and below it, when two
  // such lines would not fit a row; the row height otherwise.
  int32_t nCompactRowHeight() const noexcept;
  void SetRowHeight(int32_t height) noexcept;
  // The appearance's row height, given for 96 dots per inch: the rows take
  // it at the screen's resolution.
  void SetAppearanceRowHeight(int32_t height96) noexcept;
  static int32_t nScreenDpi() noexcept;
  // Rows of their own heights (ListBoxRowHeights.cpp). A row's height: its
  // own, else the list's (a row outside the own rows has the list's); the
  // place it takes along the rows, 0 when hidden. Once a row has its own
  // height the layout adds the rows' heights in pixels; a multi-column list
  // keeps one height for all.
  int32_t nGetRowHeight(int32_t row) const noexcept;
  int32_t nRowExtent(int32_t row) noexcept { return bRowHidden(row) ? 0 : nGetRowHeight(row); }
  bool bOwnRowHeights() const noexcept { return ownRowHeights_ && !bIsMultiColumn(); }
  // A kind that lays its rows out by lengths of its own takes no row
  // heights.
  virtual bool bTakesRowHeights() const noexcept { return true; }
  // Gives a row the program filled a height of its own in pixels (0 or
  // less is refused); the rows are laid out again and repainted from it.
  void SetRowOwnHeight(int32_t row, int32_t height) noexcept;
  // A row's height as the language gives it, in 96-dpi pixels scaled to
  // the list's window (0 read for no row).
  void SetRowHeightFromLanguage(int32_t row, int32_t value) noexcept;
  int32_t nRowHeightForLanguage(int32_t row) noexcept;
  // The rows a page holds: every shown row of a multi-column list.
  int32_t nGetPageRowCount() const noexcept { return bIsMultiColumn() ? visibleRows_ : pageRows_; }
  int32_t nVisibleRows() const noexcept { return visibleRows_; }
  int32_t nFirstVisibleRow() const noexcept { return firstVisible_; }
  int32_t nLastVisibleFrom(int32_t first) noexcept;
  // The first visible row with which the row is the last row shown, for
  // a page of the given rows (hidden rows take no place).
  int32_t nFirstRowForLastRow(int32_t row, int32_t pageRows) noexcept;
  bool bPartialLastRow() const noexcept { return partialLastRow_; }
  // Lays the rows out again; answers the visible row count.
  int32_t nRecomputeVisibleRows() noexcept;
  // 1 when the first visible row changed.
  int32_t nSetFirstVisibleRow(int32_t row) noexcept;
  int32_t nGetLastVisibleRow() noexcept { return nLastVisibleFrom(firstVisible_); }
  int32_t nRowsInHeight(int32_t height) const noexcept { return std::max(height, 0) / rowHeight_; }
  virtual bool bIsRowFullyVisible(int32_t row) noexcept;
  bool bIsLastRowWhole() const noexcept { return !partialLastRow_; }
  void LineDown() noexcept;
  void LineUp() noexcept;
  void PageDown() noexcept { ScrollPage(1); }
  void PageUp() noexcept { ScrollPage(-1); }
  void ScrollPage(int32_t direction) noexcept;
  int32_t nPageMoveRows() noexcept;
  bool bNearTheEnd(int32_t row) noexcept;
  // The first row at the top, the pixel offsets gone.
  void ScrollToTop() noexcept;
  // The last row at the bottom (aligned on the field's bottom edge in
  // pixel scrolling); keepPosition gives the data file's place back after
  // a browsing list's cache is read from the end; check does nothing
  // while the last row shows.
  void ScrollToBottom(bool keepPosition = false, bool check = false) noexcept;
  // A browsing list whose source may hold rows past the last row it knows
  // lets a scroll go on past its row count; none here.
  virtual bool bMayHaveMoreRows() noexcept { return false; }
  // Makes a row the first visible row (line by line when it is next to it).
  void ScrollToRow(int32_t row) noexcept;
  bool bScrollBy(int32_t rows) noexcept;
  // Scrolls the row into view; a kind that hides rows shows it first.
  virtual void EnsureRowVisible(int32_t row) noexcept;
  int32_t nRowFromPoint(int32_t x, int32_t y) noexcept;
  platform::ui::Rect GetRowRect(int32_t row) noexcept;
  // The area a row's repaint covers in the field's window (a kind that
  // lays its rows out beside a header moves it).
  virtual platform::ui::Rect RowPaintRect(int32_t row) noexcept { return GetRowRect(row); }
  // The width of a row: the field's, shared by the columns of a
  // multi-column layout.
  int32_t nColumnWidth() const noexcept { return bIsMultiColumn() ? nFieldWidth() / columnsPerLine : nFieldWidth(); }

  // Scroll-bar modes.
  static constexpr int32_t kBarAlways = 0, kBarAutomatic = 1, kBarNever = 2;
  // The rows' height (-1: every row; the total is cached), a row kept
  // inside the rows, a row at the start of its line, the rows the content
  // model's cache holds for a view of count rows.
  int32_t nHeightOfRows(int32_t count) noexcept;
  int32_t nGetRowsHeight(int32_t rows) noexcept;
  int32_t nClampRow(int32_t row) noexcept;
  int32_t nSnapToLine(int32_t row) noexcept;
  int32_t nRowsToFetch(int32_t count) noexcept;
  bool bCacheMatchesView() noexcept;
  void EnsureCurrentVisible() noexcept;
  // Scrolls the row to the top; while the rows are still being read, the
  // rows a page below it are read first.
  void ShowRowAtTop(int32_t row) noexcept;
  // Rows wider than the field scroll sideways by dx pixels (a kind with
  // an area that stays in place scrolls the rest).
  virtual void ScrollHorizontally(int32_t dx, int32_t position) noexcept;
  void ScrollWindowHorizontally(int32_t dx, int32_t left, int32_t top, int32_t height) noexcept;
  // The width of a text in the field's font (0 without a window; -1 when
  // its markup cannot be measured).
  int32_t nTextWidth(const std::u16string& text) noexcept;
  int32_t nPlainTextWidth(const std::u16string& text) noexcept;
  void UpdateExtentForRow(int32_t row, uint32_t flags) noexcept;
  // After a row was added (flags 136) or changed (every flag); flag 0x1
  // repaints it.
  static constexpr uint32_t kRowChangedRepaint = 0x1, kRowChangedAdded = 136, kRowChangedAll = 0xFFFFFFFF;
  virtual void OnRowChanged(int32_t row, uint32_t flags) noexcept;
  // The row a hot-row point lands on, and the repaint of a hot row that
  // came or went (the kinds with their own geometry draw their own).
  virtual int32_t nHotRowAt(int32_t x, int32_t y) noexcept { return nRowFromPoint(x, y); }
  virtual void OnHotRowChanged(int32_t previous) noexcept;
  // Every row measured again for the widest row (the combo's drop-down).
  void RecomputeExtent() noexcept;

  // The history band: rows shown above the scrolling rows of a drop-down
  // list (the combo's recently chosen rows), newest first, then a
  // separator. The band shows only while the first row is the first
  // visible one. A browsing list pins each band row's record.
  static constexpr int32_t kHistoryBandSeparator = CItemStrip::kSeparatorHeight;
  void AddToHistoryBand(int32_t row, int32_t position) noexcept;
  void ClearHistoryBand() noexcept;
  void RemoveFromHistoryBand(int32_t index) noexcept;
  bool bFindInHistoryBand(int32_t row, int32_t* index) noexcept;
  bool bHistoryBandShown() const noexcept;
  const std::vector<int32_t>& HistoryBandRows() const noexcept { return historyBand_.rows; }
  int32_t nHistoryBandCurrent() const noexcept { return historyBand_.current; }
  void SetHistoryBandCurrent(int32_t entry) noexcept { historyBand_.current = entry; }
  CItemStrip& HistoryBand() noexcept { return historyBand_; }
  // The band's height (0 when it is not shown), and the band row at a
  // point inside it (-1 on the separator or below the band).
  int32_t nHistoryBandHeight() const noexcept;
  int32_t nHistoryBandRowAt(int32_t x, int32_t y) noexcept;

  // Row geometry, scroll bars and scrolling by rows and pixels.
  // The list's row height; the list of a combo that lies in a table
  // follows the table's rows (the list takes it when it drops down).
  int32_t nGetDefaultRowHeight() const noexcept;
  // A kind that lays its rows out across instead of down: none here.
  virtual bool bIsHorizontal() const noexcept { return false; }
  // The height of the row a column whose cell is the field takes in a
  // kind laid out across (-1: not one of its columns).
  virtual int32_t nColumnRowHeight(const CField*) const noexcept { return -1; }
  int32_t nPageRows() const noexcept { return std::max(nRowsAreaHeight() / rowHeight_, 1); }
  // The rows of every column of a multi-column page, and the columns that
  // all the rows take.
  int32_t nColumnPageRows() const noexcept;
  int32_t nColumnsOfRows() noexcept;
  // The rows a height holds whole.
  int32_t nWholeRowsIn(int32_t height) const noexcept;
  // Rows that share one line of the display; a line's first row is a
  // multiple of it, and the first visible row starts a line.
  virtual int32_t nRowBlockSize() const noexcept { return 1; }
  // The rows a length along the rows shows from a row, the last perhaps
  // cut, and in *whole those it holds whole.
  virtual int32_t nRowsInLength(int32_t first, int32_t length, int32_t* whole) noexcept;
  // A multi-column list shown from the column of a row (the horizontal bar).
  void ScrollToColumnOf(int32_t row) noexcept;
  // The height the rows are laid out in: the field's, less a band above them.
  virtual int32_t nRowsAreaHeight() const noexcept { return std::max(nFieldHeight() - nHistoryBandHeight(), 0); }
  // The height its rows need at its current width, within a limit, for a
  // kind laying its rows out in cells; false when it cannot tell.
  virtual bool bMeasureRowsHeight(int32_t, int32_t*) noexcept { return false; }
  bool bNeedsVerticalScrollBar(int32_t height) noexcept;
  bool bNeedsHorizontalScrollBar(int32_t width) noexcept;
  // The bar tests for a client height or width, which a kind laying its
  // rows out otherwise answers; and the vertical one for the field's height.
  virtual bool bNeedsVerticalScrollBarForHeight(int32_t height) noexcept { return bNeedsVerticalScrollBar(height); }
  virtual bool bNeedsHorizontalScrollBarForWidth(int32_t width) noexcept { return bNeedsHorizontalScrollBar(width); }
  bool bNeedsVerticalScrollBarField() noexcept { return bNeedsVerticalScrollBarForHeight(nFieldHeight()); }
  // A move asked for while the thumb is dragged: the row (kept inside the
  // rows) is kept as the pending row and the window is posted message
  // 1750 with 1 and the row.
  static constexpr uint32_t kMsgScrollToRow = 1750;
  // After a resize: a scrolled list whose rows no longer fill the page
  // from the first visible row scrolls to the bottom (true).
  virtual bool bFillAfterResize() noexcept;
  void PostScrollToRow(int32_t row) noexcept;
  int32_t nPendingScrollRow() const noexcept { return pendingScrollRow_; }
  void UpdateScrollBars() noexcept;
  // Shows a bar of the window (WS_VSCROLL or WS_HSCROLL) that the list
  // needs and removes one it does not, the frame recomputed; true when the
  // bar came or went.
  bool bShowScrollBar(uint32_t style, bool needed) noexcept;
  // In the automatic mode the bars of a list that is no drop-down show
  // while the rows need them; when a bar came or went the rows are laid
  // out and painted again.
  virtual void FollowBarNeeds() noexcept;
  // The vertical range's maximum, with the page.
  int32_t nGetVerticalScrollRange(int32_t* maximum, int32_t* page) noexcept;
  void UpdateVerticalScrollRange() noexcept;
  void UpdateVerticalScrollForward() noexcept { UpdateVerticalScroll(); }
  virtual void UpdateVerticalScroll() noexcept;
  int32_t nGetVerticalScrollPos() noexcept;
  virtual void SetVerticalScrollPos() noexcept;
  // The scrollable width: the widest row, or what a kind laying out its
  // own rows measures; and the width shown of it.
  virtual void UpdateHorizontalExtent() noexcept;
  virtual int32_t nSidewaysPage() const noexcept { return nFieldWidth(); }
  virtual void UpdateHorizontalScroll() noexcept;
  virtual void UpdateHorizontalScrollPos() noexcept;
  void SetHorizontalScrollOffset(int32_t offset) noexcept;
  int32_t nHorizontalOffset() const noexcept { return horizontalOffset_; }
  int32_t nContentWidth() const noexcept { return contentWidth_; }
  // A kind that lays out its own rows sets the scrollable width itself.
  void SetContentWidth(int32_t width) noexcept { contentWidth_ = width; }
  // After rows changed: the count, the current row and the layout. A
  // browsing list first reads its source again to see that it still has
  // rows, unless the caller knows its rows (kRefreshRowsKnown); the file
  // position comes back unless kRefreshMovesFile.
  static constexpr uint32_t kRefreshMovesFile = 0x40, kRefreshRowsKnown = 0x400;
  virtual void RefreshAfterChange(uint32_t flags, int32_t oldCount, bool force) noexcept;
  bool bIsPixelScrolling() noexcept;
  void SetTopPixelOffset(int32_t offset, bool refresh) noexcept;
  int32_t nTopPixelOffset() const noexcept { return topPixelOffset_; }
  void SetPixelScrollPosition(int32_t pixels) noexcept;
  void ResetPixelOffsets() noexcept { topPixelOffset_ = 0; }
  int32_t nRowsForPixelOffset(int32_t pixels, int32_t* rest) noexcept;
  // Finger scrolling by pixels: vertically, or sideways when the rows are
  // wider than the list; false when the list cannot move further.
  bool bPanVertically(int32_t pixels) noexcept;
  bool bPanSideways(int32_t pixels) noexcept;
  bool bCanScrollX() noexcept override { return contentWidth_ > nSidewaysPage(); }
  double dUnitsPerPixelX(platform::gdi::Point, KineticSwipeInfo*) noexcept override { return 1.0; }
  bool bScrollX(int32_t dx, bool) noexcept override { return bPanSideways(dx); }
  bool bCanScrollY() noexcept override { return true; }
  double dUnitsPerPixelY() noexcept override { return 1.0; }
  bool bScrollY(int32_t dy, bool) noexcept override { return bPanVertically(dy); }
  // Along the axis of the larger movement.
  bool bScrollXY(int32_t dx, int32_t dy, bool) noexcept override {
    return std::abs(dy) < std::abs(dx) ? bPanSideways(dx) : bPanVertically(dy);
  }
  bool bSwipeEnabled() noexcept override { return false; }
  void Swipe(const KineticSwipeInfo&, int32_t) noexcept override {}
  void SwipeFeedback(const KineticSwipeInfo&) noexcept override {}
  bool bGetPullEdge(IPullEdge**, int32_t) noexcept override { return false; }
  // The checks of a scroll by n rows; true when the visual scroll may go on.
  bool bScrollRows(int32_t rows, bool* stopped) noexcept;
  void HideToolTip() noexcept;
  bool bMoveCacheWindow(int32_t rows) noexcept;
  bool bLineDownOne() noexcept;
  bool bLineUpOne() noexcept;
  int32_t nSetFirstVisibleRowChecked(int32_t row) noexcept { return nSetFirstVisibleRow(row); }
  void ScrollRowsOneByOne(int32_t rows) noexcept;
  void ScrollColumnPage(bool forward) noexcept;
  void GoToRowLine(int32_t row, bool keepOffsets) noexcept;
  // Moves the window's contents up by dy pixels and repaints the band
  // left uncovered.
  void ScrollVerticallyBy(int32_t dy) noexcept;
  void GetScrollRects(int32_t dy, platform::ui::Rect* scroll, platform::ui::Rect* clip,
                      platform::ui::Rect* uncovered) noexcept;
  void InvalidateFromRow(int32_t row) noexcept;
  void GetRowsArea(platform::ui::Rect* out) noexcept;
  void OnWidthChanged(int32_t width) noexcept;
  // Tab stops of tab-separated rows, measured on row 0.
  void MeasureTabStops() noexcept;
  const std::vector<int32_t>& TabStops() const noexcept { return tabStops_; }

  // Selection.
  bool bMultipleSelection() const noexcept { return multipleSelection && !owningCombo; }
  bool bIsRowSelected(int32_t row) noexcept;
  // Selects (alone, or added in a multiple selection) or unselects an
  // unlocked row; false for a row that is absent or locked.
  bool bSelectRow(int32_t row, bool selected) noexcept;
  // Makes a row the only selected row (the row, or -1 when it is absent).
  int32_t nSelectRow(int32_t row) noexcept;
  void AddToSelection(int32_t row) noexcept;
  void UnselectRow(int32_t row) noexcept;
  void ClearSelectionMarks() noexcept;
  void SelectRowIfSelectable(int32_t row, int32_t extra) noexcept;
  void SelectAndFocus(int32_t row) noexcept;
  void AddAndFocus(int32_t row) noexcept;
  // Selects a row alone, makes it current and shows it whole (-1 or an
  // absent row clears the kept value, the selection and the current row).
  void SetCurrentAndSelect(int32_t row) noexcept;
  // Told after SetCurrentAndSelect made another row current (a table moves
  // its editors to it).
  virtual void OnCurrentRowMoved() noexcept {}
  // Fetches rows while a background fill or count runs, until the row
  // exists (a row below 1: every row).
  void LoadRowsUpTo(int32_t row) noexcept;
  // Whether a row exists. kCheckReportAll reports 10068 for a bound row
  // that cannot be reached, 10060 for an empty list and 10038 outside the
  // rows; kCheckRowNumber never 10068 and 10015 outside the rows;
  // kCheckNoLoad neither positions nor loads and reports only 10060.
  static constexpr int32_t kCheckReportAll = 0, kCheckRowNumber = 1, kCheckNoLoad = 2;
  bool bCheckRow(int32_t row, int32_t kind, CXError* error) noexcept;
  // The value kept in saved state: the value property, or in a multiple
  // selection the selected rows as "2,5,7" (nothing above 2000 rows).
  void GetSavedValue(CTypedValue* value) noexcept;
  void SetSavedValue(const CTypedValue& value) noexcept;
  std::u16string GetSavedValueText() noexcept override;
  void SetSavedValueText(const std::u16string& text) noexcept override;
  // A single-selection list box keeps the text of its saved row ("ValAff")
  // and puts the value back only while that row still shows it; a value
  // put back runs the selection event.
  void SaveDisplayedValue() noexcept override;
  bool bCanRestoreSavedValue() noexcept override;
  void OnValueRestored() noexcept override;
  // The memory of the list and, unless it browses, of its own rows.
  uint64_t nGetFieldMemory(uint32_t flags) noexcept override;
  uint64_t nGetRowMemory(int32_t row) noexcept;
  // The row whose record's stored item holds a value (-1 when none):
  // searched on the stored item in a browsing list, through the own rows'
  // records otherwise; the data file's place is kept unless the flag asks
  // not to.
  static constexpr uint32_t kFindKeepsPlace = 0x100;
  int32_t nFindRowOfStoredValue(const CTypedValue& value, uint32_t flags) noexcept;
  int32_t nFindRowOfStoredValueInRows(const CTypedValue& value) noexcept;
  bool bGetStoredValueFromRecord(int32_t row, CTypedValue* value, uint32_t flags) noexcept;
  // A combo's list part with a source, not filled yet, keeps a value that
  // is not among its rows; filled, it selects the value's row.
  bool bValueNotInList() noexcept;
  void SetValueFromCombo(const CTypedValue& value, uint32_t flags) noexcept;
  void ApplyCachedValue() noexcept;
  const CTypedValue& CachedStoredValue() const noexcept { return cachedStoredValue_; }
  // In that state with a value found in the data file.
  bool bKeepsCachedValue() noexcept { return !cachedStoredValue_.bIsEmpty() && bValueNotInList(); }
  // The text shown for a value, among the rows or not: a row's text for a
  // list whose value is its row (or that the program or a variable fills),
  // else the displayed item of the record storing the value. The texts
  // found in the data file, and the values found in none, are kept until
  // the list is filled again.
  bool bDisplayTextOfValue(const CTypedValue& value, std::u16string* out) noexcept;
  void ClearDisplayValueCache() noexcept { displayValueCache_.clear(); }
  // The most values whose texts are kept; one more empties the cache.
  static constexpr size_t kDisplayValueCacheLimit = 256;
  virtual void SelectAll() noexcept;
  // Adds every row from one row to another to the selection; a press of
  // the stylus may end the walk through a browsing list's unread rows.
  void SelectRange(int32_t from, int32_t to) noexcept;
  // Deletes every selected row. With reselect, a list left with rows
  // selects the row now at the place of the first row that was selected
  // (or the last row), current when the current row was selected.
  void DeleteSelectedRows(bool reselect = false) noexcept;
  // The n-th selected row in row order (-1 when none).
  int32_t nGetSelectedRowInOrder(int32_t n) noexcept;
  // The rows as other libraries walk them.
  IListContent* pListContent() noexcept override { return &rowsFace_; }
  const std::vector<int32_t>& SelectedRows() const noexcept { return selection_; }
  int32_t nSelectedRow() noexcept { return selection_.empty() ? -1 : selection_.front(); }
  // The gesture on a row: a plain tap selects it alone, Ctrl toggles it in
  // a multiple-selection list, Shift selects from the current row. The
  // selection event follows (bRunSelectionEvent); bApplySelectionAction
  // is the gesture alone (false for a row it cannot take).
  void RunSelectionAction(int32_t row, uint32_t modifiers) noexcept;
  bool bApplySelectionAction(int32_t row, uint32_t modifiers) noexcept;
  // After the user changed the selection: the selection event runs, the
  // table or repeater holding the list hears of the change, and the
  // window is told that the field changed (not with kNoChangeNotice); a
  // drop-down list runs none, its owner takes the chosen row. False when
  // the event closed the window.
  static constexpr uint32_t kNoChangeNotice = 0x10;
  virtual bool bRunSelectionEvent(uint32_t flags = 0) noexcept;
  // A tap on a row of a multiple-selection list: without Shift the row is
  // toggled; Shift selects the range from the first selected row (the
  // anchor) to it alone; Ctrl+Shift adds the range from the last selected
  // row. The tapped row becomes current.
  void OnMultiSelectClick(int32_t row, uint32_t modifiers) noexcept;

  // The stylus: a press on a row (captured while the left button is
  // down) selects it by the gesture; a drag selects the rows it enters in
  // a multiple selection and scrolls automatically beyond the edges.
  // Answers whether the list's window still exists.
  int32_t OnStylusDown(int32_t x, int32_t y, uint32_t buttons, uint32_t modifiers, bool fromMove) noexcept;
  void OnDragSelect(bool captured, int32_t x, int32_t y, uint32_t modifiers) noexcept;
  int32_t nLastEnteredRow() const noexcept { return lastEnteredRow_; }
  // Repaints what the focus changes: the current row of a single
  // selection, else the whole list.
  void RepaintFocusRow() noexcept;
  void OnFocusNotification(uint32_t, uint32_t, int32_t) noexcept override { RepaintFocusRow(); }

  // Press highlight (every mode but 0 and -1, which select normally): a
  // list without lasting selection shows the pressed row as selected while
  // the stylus holds it.
  bool bIsPressHighlight() const noexcept {
    return !multipleSelection && pressHighlightMode != 0 && pressHighlightMode != -1;
  }
  void OnRowPressed(int32_t row) noexcept;
  // Bit 0 of the flags keeps the pressed row.
  void OnRowReleased(uint32_t flags) noexcept;
  bool bIsRowShownSelected(int32_t row) noexcept;
  // True while the stylus holds a row (and, for the second, while a combo
  // box owns the list).
  bool bRowPressed() const noexcept { return pressed_; }
  bool bHasPressOrCombo() const noexcept { return pressed_ || owningCombo; }
  // The row under the stylus while it moves over the list (-1: none). A
  // locked row never becomes it; with none the list stops holding the
  // stylus unless a press or an owning combo box needs it.
  int32_t nHotRow() const noexcept { return hotRow_; }
  void SetHotRow(int32_t row) noexcept;
  void SetHotRowFromPoint(int32_t x, int32_t y) noexcept { SetHotRow(nHotRowAt(x, y)); }
  int32_t nPressedRow() const noexcept { return pressedRow_; }
  // Whether an activation must give the list a current row. The codes are
  // the focus reasons of the entry.
  bool bNeedsCurrentRowOnActivation(int32_t code, int32_t arg) noexcept;
  // The list is entered: a list with no current row takes its first
  // selected row, else its first visible one, as if the user chose it.
  bool bOnEnter(int32_t reason) noexcept override;

  // The selection around a refill: saved (the row unselected and no longer
  // current), then restored on the row or its neighbour.
  struct SSelectionState {
    bool wasSelected = false, wasCurrent = false;
    int32_t newRow = -1, selectionCount = 0;
  };
  void SaveSelectionState(int32_t row, SSelectionState* out) noexcept;
  void RestoreSelectionState(const SSelectionState& state) noexcept;
  // Scrolls one row and makes the new edge row current and selected.
  void ScrollLineAndSelect(bool towardsStart, bool noSelect) noexcept;

  // Navigation and the current row.
  // The caret row, drawn with the focus mark (-1: none).
  int32_t nCaretRow() const noexcept { return currentRow_; }
  // The row the language means by the current row: the enumeration row
  // while a walk runs, else the explicit row, else the first selected row
  // (unless the source may hold rows past the known ones), else the caret.
  int32_t nGetCurrentRow() noexcept;
  // That row when it has a text (the explicit row may lie beyond the
  // rows), else -1.
  int32_t nGetValidCurrentRow() noexcept;
  void SetCurrentRow(int32_t row) noexcept;
  // Makes a row's record the source's current record (a browsing list).
  void SetCurrentRecord(int32_t row, uint32_t flags) noexcept;
  // The row a navigation constant ("tdSuivant", "tdPrecedent", "tdPremier",
  // "tdDernier", "tdPageSuivante", "tdPagePrecedente") leads to from a row.
  int32_t nNavigate(int32_t row, const std::u16string& constant) noexcept;
  bool bIsRowLocked(int32_t row) noexcept;
  // The flags of a row filled by program (selection and lock bits); 0 for
  // a browsed row or one outside the rows.
  void SetRowFlags(int32_t row, uint32_t flags) noexcept;
  uint32_t nOwnFlags(int32_t row) const noexcept;
  // A row's state as the language gives it: 4 greys the row (which then
  // cannot be selected), 5 sets its second flag, any other value clears
  // both; the row's other flags stay. Read back as 4, 5 or 0.
  static constexpr uint32_t kGreyedRow = 0x80, kSecondRowFlag = 0x100;
  static constexpr int32_t kGreyedRowState = 4, kSecondRowState = 5;
  int32_t nRowState(int32_t row) const noexcept;
  bool bIsRowGreyed(int32_t row) const noexcept { return nRowState(row) == kGreyedRowState; }
  void SetRowGreyed(int32_t row, bool greyed) noexcept { SetRowState(row, greyed ? kGreyedRowState : 0); }
  // A row's own text or background colour (ListBoxRowColours.cpp): a
  // language colour, -3 for the list's; read back as RGB, the list's when
  // the row has none.
  void SetRowColour(int32_t row, int32_t colour, bool text) noexcept;
  int32_t nRowColour(int32_t row, bool text) noexcept;
  // A row's own font (ListBoxRowFonts.cpp), which also gives the row its
  // text colour unless the colour is omitted; read back as the row's own,
  // else the rows' style's (null without a style).
  void SetRowFont(int32_t row, const LogFontRecord& font, uint32_t colour) noexcept;
  FontDescription* pRowFont(int32_t row) noexcept;
  // The list's own font is its rows' style's; once written, rows without a
  // font of their own are painted with it (0 before).
  void* pGetFont() noexcept override;
  void SetFont(const void* logFont, uint32_t colour, uint32_t resolution) noexcept override;
  platform::gdi::Hgdi hWrittenRowsFont() noexcept;
  void SetRowState(int32_t row, int32_t state) noexcept;
  int32_t nNextRow(int32_t row) noexcept;
  int32_t nPreviousRow(int32_t row) noexcept;
  void MoveNext() noexcept;
  bool bIsLastRow(int32_t row) noexcept { return row >= 0 && row == nGetRowCount() - 1; }
  void MovePrevious() noexcept;
  void MovePageDown() noexcept;
  void MovePageUp() noexcept;
  void MoveFirst() noexcept;
  void MoveLast() noexcept;

  // The keyboard: editing keys (Delete, Ctrl+C, Ctrl+X by the key
  // commands) first, Alt+Left/Right page sideways, then the moves; the
  // key data's bit 29 is Alt.
  static constexpr uint32_t kKeyDeletes = 0x1, kKeyCopies = 0x2, kKeyCuts = 0x4;
  void OnKeyDown(uint32_t key, uint32_t keyData) noexcept;
  bool bOnEditKey(uint32_t key) noexcept;
  void OnUp() noexcept;
  // Whether the keys move the current row (else they only scroll).
  virtual bool bKeysMoveCurrentRow() noexcept { return true; }
  void KeyMoveDown() noexcept;
  void KeyMoveUp() noexcept;
  void KeyPageUp() noexcept;
  void KeyPageDown() noexcept;
  void KeyMoveFirst() noexcept;
  void KeyMoveLast() noexcept;
  void KeyMoveUpOrDown(int32_t direction) noexcept;
  void KeyMoveBy(int32_t count) noexcept;
  void KeyMoveColumn(int32_t direction) noexcept;
  // The selected rows, or every row, as display texts on the clipboard.
  void CopySelectedRows() noexcept;
  void CopyAllRows() noexcept;
  uint32_t keyCommands = kKeyCopies;

  // The automatic context menu: remember the value, sort ascending.
  static constexpr uint32_t kCommandRemember = 31938, kCommandSort = 32020, kCommandCopySelected = 31901,
                            kCommandCopyAll = 31911;
  bool bHasContextMenuItems() noexcept;
  void AddContextMenuItems(platform::ui::Hmenu menu) noexcept;
  bool OnContextCommand(uint32_t command, int32_t parameter) noexcept;
  bool bSortCommandAvailable() noexcept;
  bool bRowsInOrder() noexcept;
  bool bHasAutoOptions() noexcept override { return bHasContextMenuItems(); }
  void AddAutoOptions(platform::ui::Hmenu menu) noexcept override { AddContextMenuItems(menu); }
  bool bRunCommand(uint32_t command) noexcept override { return OnContextCommand(command, 0); }

  // Sorting the own rows: flag 0x1 ascending, 0x2 repaint; the combo
  // whose list this is shows its current row again unless flag 0x4 (a
  // caller that does it itself); options other than -1 replace the sort
  // options for the sort.
  static constexpr uint32_t kSortAscending = 0x1, kSortRepaint = 0x2, kSortOwnerKeepsDisplay = 0x4;
  void Sort(uint32_t flags, int32_t options) noexcept;
  void SwapRowsForSort(int32_t a, int32_t b) noexcept;
  // The order of two rows' values under the sort options (negative, 0,
  // positive); the list's own sort gives no criteria text.
  int32_t nCompareRowValues(const CTypedValue& a, const CTypedValue& b, const std::u16string& criteria) noexcept;

  // The scroll bars' messages: codes of the vertical and horizontal
  // scroll (line, page, thumb, ends, end of scroll).
  void OnVerticalScroll(int32_t code, int32_t position) noexcept;
  void OnHorizontalScroll(int32_t code, int32_t position) noexcept;
  void ScrollByColumns(int32_t code, int32_t position) noexcept;
  bool bAtTop() noexcept { return firstVisible_ < 1 && topPixelOffset_ == 0; }
  bool bAtBottom() noexcept;

  // Row texts and their markup: ESC "K" value ESC "K" embeds a row's value,
  // ESC "V" name ESC "V" value ESC "V" a named value.
  static constexpr char16_t kEscape = 27;
  static constexpr uint32_t kMarkupRaw = 0x20000, kMarkupRender = 0x1000;
  static void TrimBlanks(std::u16string& text) noexcept;
  void GetRowVisibleText(int32_t row, std::u16string& out, uint32_t markupFlags, bool* hadMarkup) noexcept;
  void GetMarkupValue(const std::u16string& text, CTypedValue& out, bool raw, uint32_t markupFlags) noexcept;
  void GetMarkupValueText(const std::u16string& text, std::u16string& out, bool raw, uint32_t markupFlags) noexcept;
  void GetRowDisplayText(int32_t row, std::u16string& out) noexcept;
  void GetRowTextByFlags(int32_t row, std::u16string& out, uint32_t flags) noexcept;
  // One row per line of a text, appended (row -1) or inserted from a row;
  // answers the number of lines.
  int32_t nAddRowsFromText(const std::u16string& text, int32_t row) noexcept;

  // Finding rows by text.
  int32_t nFindText(const std::u16string& text, uint32_t flags, int32_t first) noexcept;
  // Binary search of a sorted list; in insertion mode, the row before
  // which the text belongs.
  int32_t nBisectText(const std::u16string& text, uint32_t flags, int32_t first, bool insert) noexcept;
  int32_t nFindAndSelect(const std::u16string& text, uint32_t flags) noexcept;
  // A text typed in the combo box whose list this is, looked up by the
  // list's own rule: the row, with the value replaced by the row's text;
  // -1 when the list has no rule of its own or nothing matches.
  virtual int32_t nLookupTypedText(CTypedValue*) noexcept { return -1; }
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
  int32_t nRunBackgroundStep(CListContent&) noexcept override { return AppendFetchedRows(); }
  // One background step of a browsing list: the rows it counted are taken
  // into the layout and the scroll bars, the newly shown ones repainted;
  // 1 while the work goes on.
  int32_t AppendFetchedRows() noexcept;
  void ShowLimitMessage(int32_t maximum) noexcept override;
  void ReportSourceError(uint32_t code, const char16_t* message) noexcept override;
  void RefillFromSource() noexcept override { nBoundOperation(1, nullptr, nullptr); }
  // Memory mode: the records' rows kept as own rows with their positions.
  void AppendItem(const std::u16string& text, int32_t position) noexcept override;
  void DeleteLastItem() noexcept override;
  void SortItemsByKeys(const std::vector<CTypedValue>& keys) noexcept override;
  int32_t nItemCount() noexcept override { return int32_t(rows_.size()); }
  int32_t nItemPosition(int32_t row) noexcept override;
  // A list showing a language variable (fill mode 3): the variable found
  // from the field's code context, its elements kept as own rows.
  bool bHasCodeContext() noexcept override;
  IListVariable* pFindVariable(const std::u16string& name, uint32_t* error) noexcept override;
  int32_t nAppendElementItem(const std::u16string& text, int32_t element) noexcept override {
    return nAppendRowData(text, -1, element);
  }
  // A browsing list whose rows its browse procedures (events 22 to 25)
  // give.
  bool bProgrammedBrowse() noexcept override { return programmedBrowse != 0 && fillMode == kFillBrowse; }
  void RunBrowseProcedure(uint32_t event) noexcept override { bRunEvent(event); }
  bool bHasEventCode(uint32_t event) noexcept override { return CField::bHasEventCode(event); }
  // The filter procedure runs with the field's code context, its result
  // taken as the row's answer.
  bool bRunFilterProcedure(CTypedValue* result) noexcept override;
  void ReserveItems(int32_t count) noexcept override;
  // Reports a failed binding's error (a variable that cannot be shown, a
  // programmed browse without its procedures).
  void ReportBindError(uint32_t error) noexcept;
  // The name errors give: the combo box or edit field whose drop-down list
  // this is, else the list's own.
  const char16_t* pszReportName() noexcept override;
  // The row limit (10164) and an unreadable current record (10463) are
  // shown as information over the field's window; other errors go to the
  // field's report.
  static constexpr uint32_t kErrRecordUnreadable = 10463;
  void ReportError(CXError* error) noexcept override;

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
  int32_t fingerDrag = 0;
  int32_t liveThumbTracking = 0;
  int32_t rowHorizontalAlignment = 0, rowVerticalAlignment = 1;
  int32_t extensionOption = 0, extensionKind = 0;
  CTypedValue extensionValue;
  int32_t languageOptionE = 0, languageOptionF = 0;
  int32_t fixedRowCount = -1;
  CField* owningCombo = nullptr;
  // The row limit the list last reported.
  int32_t limitMessage = 0;

  // The rows' two text styles: the rows, then the selected rows; null for
  // a kind that keeps no appearance object.
  CTextPairStyleDesc* pRowStyles() const noexcept { return rowStyles_; }

 protected:
  ~CListBox() override;
  // A kind that lays its rows out itself (the image grid's cells) gives
  // the first row it shows and how many it can show; a browsing list's
  // content window follows them.
  void SetOwnView(int32_t first, int32_t shown) noexcept;
  MadeAppearance CreateAppearance() noexcept override;
  CFieldPainter* pMakeOwnPainter() noexcept override;
  CFieldHandler* pMakeOwnHandler() noexcept override;
  // The selection after a keyboard move: the current row (or the history
  // band's current entry) alone; with Shift the rows from the first
  // selected one to it; with Ctrl the selection stays.
  void SelectCurrentByKey() noexcept;

 private:
  bool bBrowsing() const noexcept { return fillMode == kFillBrowse; }
  bool bStartsOnFirstRow() noexcept;
  int32_t nTakenFillMode(int32_t mode) noexcept;
  void TakeFillMode(int32_t mode) noexcept;
  bool browseDescribed_ = false;
  CTextPairStyleDesc* rowStyles_ = nullptr;  // the appearance's description
  // A description of the rows' style's font, for a row without its own.
  std::unique_ptr<FontDescription> rowStyleFont_;
  bool rowsFontWritten_ = false;
  // Some row was hidden, or given a height of its own, since the rows were
  // last emptied.
  bool rowsHidden_ = false, ownRowHeights_ = false;
  // The walks of rows of their own heights: the rows a length shows from a
  // row (those it holds whole in *whole); the first row from which the rows
  // down to a row fit a length; the row at a pixel below the first visible
  // row's top; the shown rows a pixel offset from the top passes whole.
  int32_t nWalkRowsInLength(int32_t first, int64_t length, int32_t* whole) noexcept;
  int32_t nWalkFirstRowForLastRow(int32_t row, int64_t length) noexcept;
  int32_t nWalkRowFromPoint(int32_t y) noexcept;
  int32_t nWalkRowsForPixelOffset(int32_t pixels, int32_t* rest) noexcept;
  // The pixels the rows from one row up to another take (negative back),
  // and those above a row.
  int64_t nPixelsBetween(int32_t from, int32_t to) noexcept;
  int64_t nPixelsAbove(int32_t row) noexcept;
  // The rows' area with the pixels scrolled off the top.
  int64_t nScrolledAreaHeight() const noexcept { return int64_t(nRowsAreaHeight()) + topPixelOffset_; }
  // The rows a page back moves: with rows of their own heights, those that
  // end on the row before the first visible one.
  int32_t nPageBackRows() noexcept;
  bool bSavesRowText() noexcept;
  void DropCachedValue() noexcept;
  bool bCacheValueFromFile(const CTypedValue& value) noexcept;
  bool bReadRecordStoring(const CTypedValue& value, CTypedValue* stored, CTypedValue* displayed) noexcept;
  CTypedValue cachedStoredValue_, cachedDisplayedValue_;
  const std::optional<std::u16string>* pKeptDisplayText(const CTypedValue& value, const std::u16string& key) noexcept;
  // The display texts by stored value's text; no text: no record stores it.
  std::unordered_map<std::u16string, std::optional<std::u16string>> displayValueCache_;
  void RestoreFilePlace(int32_t place) noexcept;
  static bool bStoredValueIs(const CTypedValue& stored, const CTypedValue& value) noexcept;
  int32_t nSavedRow(const std::u16string& saved) noexcept;
  bool bBound() const noexcept { return fillMode == kFillBrowse || fillMode == kFillMemory; }
  // The content model's row of a list row (the extra first row has none).
  int32_t nContentRow(int32_t row) const noexcept { return extraFirstRow ? row - 1 : row; }
  int32_t nCheckBrowsedRow(int32_t row, int32_t kind, CXError* error) noexcept;
  void MarkRow(int32_t row, bool selected) noexcept;
  bool bPinsRow(int32_t row) noexcept;
  // A keyboard move to a row: shown, and selected with it.
  void MoveToRowByKey(int32_t row) noexcept;
  // Whether the user lets a browsing list select that many rows (asked
  // above 500), and a range selected with the wait cursor in that case.
  bool bConfirmLargeSelection(int32_t rows) noexcept;
  void SelectRangeWaiting(int32_t anchor, int32_t target, int32_t counted) noexcept;
  bool bReadRangeRow(int32_t row, bool mayStop) noexcept;
  static int32_t nRowsBetween(int32_t a, int32_t b) noexcept { return (a > b ? a - b : b - a) + 1; }
  void ShowCutCurrentRow() noexcept;
  // The comparison options of the sort order for search flags.
  uint32_t nSortComparisonOptions(uint32_t flags) const noexcept;
  int32_t nCompareSortTexts(const std::u16string& a, const std::u16string& b, uint32_t options) noexcept;
  void RowsChanged(int32_t fromRow = 0) noexcept;
  int32_t nFieldWidth() const noexcept { return nClientWidth ? nClientWidth : nWidth; }
  int32_t nColumnRowFromPoint(int32_t x, int32_t y) noexcept;
  platform::ui::Rect GetColumnRowRect(int32_t row) noexcept;
  int32_t nFieldHeight() const noexcept { return std::max(nClientHeight ? nClientHeight : nHeight, 0); }
  // Sets the first visible row without repainting (1 when it changed).
  int32_t nMoveFirstVisibleRow(int32_t row) noexcept;
  void DeleteRowFixup(int32_t row) noexcept;
  // Takes the row out of any list, a browsing one too.
  void RemoveRow(int32_t row, uint32_t freeFlags) noexcept;
  CListRow* pNewOwnRow(const std::u16string& text, int32_t position) noexcept;
  void SyncCache() noexcept;
  void InvalidateRow(int32_t row) noexcept;
  void ReleaseDataFileSource() noexcept;
  // The data context's last error becomes the field's pending error when
  // the source is the context's and no error is pending.
  void ReportContextError(IListSource* source) noexcept;
  // Band rows follow an inserted (delta 1) or deleted (-1) row.
  void ShiftHistoryBand(int32_t row, int32_t delta) noexcept;
  void ReleaseHistoryBand() noexcept;
  CListRow* pPinnedBandRecord(int32_t row) noexcept;
  // A suspended enumeration: its row, its saved file position and its
  // walked record (one reference).
  struct SEnumeration {
    int32_t row = -1, position = -1;
    CListRow* record = nullptr;
  };
  void ReleaseWalk(SEnumeration& walk) noexcept;
  bool bSuspendEnumeration() noexcept;
  void ResumeEnumeration() noexcept;
  SEnumeration enumeration_;
  std::vector<SEnumeration> suspendedEnumerations_;
  int32_t explicitRow_ = -1;
  bool explicitRowSet_ = false;
  bool rowsAsShown_ = false;

  // Own rows: their saved record positions go back through the content
  // model when the last reference goes.
  std::vector<CListRow*> rows_;
  CListRow* extraRow_ = nullptr;
  CListContent content_;
  IListSource* source_ = nullptr;
  CContextListSource* contextSource_ = nullptr;  // one reference, made by pDataFileSource
  std::vector<int32_t> selection_;
  // Every row 0..n-1 is in the selection in order (select-all of a
  // browsing list, which pins no record).
  bool allSelected_ = false;
  bool fillDone_ = false, inFillDone_ = false;
  int32_t browseRestrictionOff_ = 0;
  int32_t rowHeight_ = kDefaultRowHeight;
  // The rows' height as the appearance keeps it, for 96 dots per inch.
  int32_t rowHeight96_ = kDefaultRowHeight;
  int32_t firstVisible_ = 0, visibleRows_ = 0, pageRows_ = 0, currentRow_ = -1;
  bool partialLastRow_ = false;
  int32_t browseRowCount_ = 0;
  std::u16string typedPrefix_, typedKeys_;
  uint32_t lastKeyTick_ = 0;
  bool typedOnce_ = false;
  bool loadingRows_ = false;
  bool pressed_ = false;
  int32_t pressedRow_ = -1;
  platform::ui::Point pressPoint_{};
  int32_t lastEnteredRow_ = -1;
  int32_t hotRow_ = -1;
  bool tapSelected_ = false;
  int32_t topPixelOffset_ = 0, pixelScroll_ = 0;
  int32_t horizontalOffset_ = 0, contentWidth_ = 0, widestRow_ = 0, lastWidth_ = 0;
  int32_t pendingScrollRow_ = -1;
  std::vector<int32_t> tabStops_;
  bool tabStopsMeasured_ = false;
  int32_t totalHeight_ = 0;
  bool totalHeightValid_ = false;
  CListBoxRows rowsFace_{this};
  // The band reads the list's geometry and window.
  friend class CItemStrip;
  CItemStrip historyBand_{this};
};

// Installs the list box as the creator of its kind in the control factory.
void InstallListBoxKind() noexcept;
