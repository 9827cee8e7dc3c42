// A window's table whose two edit columns show the items "Title" and
// "Size" of the data file "Note" of the database engine (kp200nd.so,
// loaded as component 7 by the machine's component manager): its rows are
// the file's records, scrolling reads further records, a tap moves the
// file's current record, and a row whose cell was edited is written back
// to its record when it is left (a new record for a row the program added
// to a table holding the file in memory); the language's table display
// functions read the rows again.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseItemFace.h"
#include "common/component/ValueOperationBinding.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/fieldproperties/PropertyValues.h"
#include "controls/objectmodel/savedstate/SavedState.h"
#include "controls/standard/edit/NativeEdit.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/search/TableSearchBox.h"
#include "controls/tables/tree/HierarchicalTable.h"
#include "controls/windows/events/EventCode.h"
#include "platform/Clock.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBars.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/listcontent/TestListSource.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/TreeTableDescriptionWriter.h"

namespace {

using namespace tablewindow;
using enginefile::Number;
using enginefile::Title;
using enginefile::Word;
using functioncalls::Argument;

constexpr int32_t kRecords = 5;

fixture::TableColumnEntry BoundColumn(const std::u16string& name, const std::u16string& item, int32_t width) {
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = name;
  column.width = width;
  column.boundItem = item;
  column.cellKind = CEdit::kControlType;
  column.cellRecord = EditCellRecord(CEdit::kText);
  return {int32_t(CEdit::kControlType), name, fixture::TableColumnRecord(column)};
}

// The table browses the file in record order (no key) or on the key
// "Size"; it is high enough for two rows under its header.
Bytes BoundTableRecord(const std::u16string& name, const std::u16string& key, int32_t fillMode,
                       const std::u16string& file = u"Note", uint32_t kind = CTable::kControlType) {
  const bool bound = fillMode != CListBox::kFillByProgram;
  fixture::TablePartSpec part;
  part.selectionMode = 4;
  part.addRow = 0;
  part.columns = {BoundColumn(u"TITRE", u"Title", 90), BoundColumn(u"TAILLE", u"Note.Size", 60)};
  fixture::FieldRecordSpec record;
  record.kind = kind;
  record.base.name = name;
  record.base.x = 10, record.base.y = bound ? 10 : 120, record.base.width = 180, record.base.height = 17 + 2 * 16;
  fixture::ListBoxPartSpec list;
  list.notBound = bound ? 0 : 1;
  list.fillMode = fillMode;
  list.file = bound ? file : u"";
  list.browseItem = key;
  record.kindPart = fixture::ListBoxPart(list);
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  record.appearance = fixture::DefaultAppearanceRecord(kind);
  if (kind == CHierarchicalTable::kControlType) {
    const Bytes tree = fixture::TreeTablePart({});
    record.kindPart.insert(record.kindPart.end(), tree.begin(), tree.end());
  }
  return fixture::FieldRecord(record);
}

// Counts the selection events the table runs.
struct SSelectionEvents final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { count += event == 33 ? 1 : 0; }
  int count = 0;
};

class TableDataFile : public TableWindow, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    file_.cityFile = true;
    file_.Start(kRecords);
    ASSERT_NE(file_.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file_.context);
  }
  void TearDown() override {
    pTheApplication()->SetDefaultDataSource(nullptr);
    TableWindow::TearDown();
    file_.Stop();
  }
  CTable* Open(int32_t fillMode = CListBox::kFillBrowse, const std::u16string& file = u"Note",
               uint32_t kind = CTable::kControlType) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({BoundTableRecord(u"TABLE1", GetParam(), fillMode, file, kind), FieldEntry(testkinds::kPlainKind, u"BTN_OK"),
                             BoundTableRecord(u"TABLE2", u"", CListBox::kFillByProgram)});
    CWindow* window = Loaded(spec);
    window_ = window;
    if (!window || !Open(window, false)) return nullptr;
    pTheApplication()->SetCurrentWindow(window);
    ui::RunUntilIdle();
    auto* table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
    if (table) CountAll(table);
    return table;
  }
  // The rows are counted on the list's timer.
  void CountAll(CTable* table) {
    for (int tick = 0; tick < 200 && table->Content().bTimerRunning(); ++tick) {
      ui::AdvanceClock(clock_, CListContent::kTimerPeriodMs);
      ui::RunUntilIdle();
    }
  }
  using TableWindow::Open;
  // A table holding the file in memory, with a row the program added after
  // the records' rows; null when it cannot be had.
  CTable* OpenInMemoryWithAddedRow() {
    CTable* table = Open(CListBox::kFillMemory);
    if (!table) return nullptr;
    functioncalls::Caller caller;
    caller.Call(functioncalls::RowOf(TableFieldFunctionRows(), 20), 1, {u"TABLE1", u"New\t70"});
    EXPECT_EQ(caller.nErrorCode(), 0u);
    return caller.nErrorCode() == 0 ? table : nullptr;
  }
  // Record n's title and size as the table shows them.
  static std::u16string Row(int64_t n) { return Title(n) + u"\t" + Number(10 * n); }
  static std::u16string TextOf(CTable* table, int32_t row) {
    const std::u16string* text = table->pszGetRowText(row);
    return text ? *text : u"<none>";
  }
  // The record's items as the engine reads them.
  std::u16string Record(int64_t n) {
    EXPECT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), uintptr_t(n), 0, 0x80), 1u);
    return enginefile::TextOf(file_.Item(enginefile::kTitleItem)) + u"\t" +
           enginefile::TextOf(file_.Item(enginefile::kSizeItem));
  }
  uintptr_t Count(const char16_t* file = u"Note") {
    uint32_t words[2] = {};
    file_.nCall(kOpGetRecordCount, Word(words), Word(file));
    return words[0];
  }
  // The table filled again from its file.
  void TableDisplay(CTable* table) {
    table->nBoundOperation(1, nullptr, nullptr);
    ui::RunUntilIdle();
    CountAll(table);
  }
  // Row 1's title typed into its editor; the row stays in edit.
  void EditTitleOfRow1(CTable* table, const char16_t* text) {
    table->SetCurrentAndSelect(1);
    ui::SetFocus(table->hWnd());
    ui::Key(kF2);
    ui::RunUntilIdle();
    ASSERT_EQ(table->editColumn, 0);
    ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
    ui::TypeText(text);
    ui::RunUntilIdle();
  }

  // The record number function's answer for a field; -1 when it is not a
  // 64-bit integer.
  int64_t RecordNumber(const char16_t* field) {
    caller_.Call(functioncalls::RowOf(TableRowFunctionRows(), 78), 0, {field});
    const CTypedValue& value = caller_.Result().value;
    int64_t number = -1;
    if (value.nType() != kTypeInt64 || value.nGetRaw(&number) != 0) return -1;
    return number;
  }

  void ExpectRecordNumbers(CTable* table) {
    const std::pair<int32_t, int64_t> cases[] = {{0, 1}, {2, 3}, {kRecords - 1, kRecords}, {-1, 0}};
    for (const auto& [current, record] : cases) {
      table->SetCurrentAndSelect(current);
      EXPECT_EQ(RecordNumber(u"TABLE1"), record) << current;
      EXPECT_EQ(caller_.nErrorCode(), 0u);
    }
    EXPECT_EQ(RecordNumber(u"TABLE2"), 0) << "a table the program fills has no records";
    EXPECT_EQ(RecordNumber(u"BTN_OK"), 0);
    EXPECT_EQ(caller_.nErrorCode(), 10010u);
  }

  platform::TestClock clock_{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped_{clock_};
  enginefile::EngineDataFile file_;
  functioncalls::Caller caller_;
  CWindow* window_ = nullptr;
};

TEST_P(TableDataFile, RowsShowTheRecordsItemsAndScrollingReadsFurtherRecords) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->Content().bBound());
  EXPECT_EQ(table->nGetRowCount(), kRecords) << "counted on the timer";
  EXPECT_EQ(table->nVisibleRows(), 2) << "the rows below the header";
  EXPECT_LT(table->Content().nCachedRows(), kRecords) << "only the rows the height shows are read";
  for (int32_t row = 0; row < 2; ++row) EXPECT_EQ(TextOf(table, row), Row(row + 1)) << row;
  EXPECT_EQ(table->CellText(0, 1), u"Note 2");
  EXPECT_EQ(table->CellText(1, 1), u"20");
  ui::SendMessage(table->hWnd(), ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nFirstVisibleRow(), kRecords - 2) << "the last two rows shown";
  EXPECT_EQ(TextOf(table, kRecords - 1), Row(kRecords)) << "the last record read on reaching it";
  EXPECT_EQ(TextOf(table, kRecords - 2), Row(kRecords - 1));
  const platform::ui::Rect last = table->GetTableRowRect(kRecords - 1);
  EXPECT_LE(last.bottom, table->nTableHeight()) << "the last row lies inside the table";
}

// The table the program fills, bound to the file by the language: its
// columns become one per item, named "_COL" and titled with the item, and
// its rows the records; binding again keeps the columns of its description
// when asked to and makes the item columns anew.
TEST_P(TableDataFile, ATableBoundToTheFileMakesAColumnPerItemAndShowsTheRecords) {
  ASSERT_NE(Open(), nullptr);
  auto* table = dynamic_cast<CTable*>(window_->pFindField(u"TABLE2"));
  ASSERT_NE(table, nullptr);
  caller_.Call(functioncalls::RowOf(TableColumnFunctionRows(), 105), 0, {u"TABLE2", u"Note"});
  EXPECT_EQ(caller_.nErrorCode(), 0u);
  CountAll(table);
  ASSERT_EQ(table->nColumnCount(), 2);
  const struct {
    const char16_t *name, *title;
  } columns[] = {{u"_COL1", u"Size"}, {u"_COL2", u"Title"}};
  for (int32_t c = 0; c < 2; ++c) {
    const CTableColumn* column = table->pGetColumn(c);
    EXPECT_EQ(column->Name(), columns[c].name);
    EXPECT_EQ(column->title, columns[c].title);
    EXPECT_EQ(column->boundItem, columns[c].title);
    EXPECT_TRUE(column->bIsGenerated());
  }
  EXPECT_EQ(table->nCountStoredColumns(), 0);
  EXPECT_EQ(table->nGetRowCount(), kRecords);
  for (int32_t row = 0; row < 2; ++row)  // the rows its height shows
    EXPECT_EQ(TextOf(table, row), Number(10 * (row + 1)) + u"\t" + Title(row + 1)) << row;

  ASSERT_TRUE(table->bBindToDataSource(u"Note", 0));
  EXPECT_EQ(table->nColumnCount(), 2) << "the item columns made anew, not added";
  ASSERT_NE(table->pAddColumn(u"COL_Own", CTableColumn::kEditCell), nullptr);
  ASSERT_TRUE(table->bBindToDataSource(u"Note", CTable::kBindKeepDescribedColumns));
  ASSERT_EQ(table->nColumnCount(), 3);
  EXPECT_EQ(table->pGetColumn(0)->Name(), u"COL_Own") << "a column that is not the items' stays";
  EXPECT_EQ(table->pGetColumn(2)->Name(), u"_COL2");
}

// Bound by the language, the item columns are fitted to their titles and
// values and share the room left; asked not to, they keep the widths of
// their items. A column is never wider than the table.
TEST_P(TableDataFile, TheColumnsOfABoundTableAreFittedToTheirContent) {
  ASSERT_NE(Open(), nullptr);
  auto* table = dynamic_cast<CTable*>(window_->pFindField(u"TABLE2"));
  ASSERT_NE(table, nullptr);
  const auto total = [table] {
    int32_t sum = 0;
    for (int32_t c = 0; c < table->nColumnCount(); ++c) sum += table->pGetColumn(c)->nWidth();
    return sum;
  };
  const int32_t room = table->nAcross() - table->nFixedAreaWidth();
  ASSERT_TRUE(table->bBindToDataSource(u"Note", CTable::kBindNoFitting));
  ASSERT_EQ(table->nColumnCount(), 2);
  EXPECT_NE(total(), room) << "the items' own widths";
  caller_.Call(functioncalls::RowOf(TableColumnFunctionRows(), 105), 0, {u"TABLE2", u"Note"});
  ASSERT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(total(), room) << "the short titles and values leave room, shared out";
  for (int32_t c = 0; c < 2; ++c) EXPECT_EQ(table->pGetColumn(c)->baseWidth, table->pGetColumn(c)->nWidth()) << c;
  table->pGetColumn(1)->SetTitle(std::u16string(400, u'W'));
  table->FitColumns(false);
  EXPECT_EQ(table->pGetColumn(1)->nWidth(), table->nAcross()) << "no wider than the table";
  EXPECT_GE(table->pGetColumn(0)->nWidth(), table->pGetColumn(0)->nMinimumWidth());
}

// A field that is no table is refused with 10010; a file the engine does
// not know leaves the table as it was and gives the engine's error.
TEST_P(TableDataFile, BindingAFieldThatIsNoTableOrToAFileThatDoesNotExistFails) {
  ASSERT_NE(Open(), nullptr);
  auto* table = dynamic_cast<CTable*>(window_->pFindField(u"TABLE2"));
  ASSERT_NE(table, nullptr);
  const ControlsFunctionRow& bind = functioncalls::RowOf(TableColumnFunctionRows(), 105);
  caller_.Call(bind, 0, {u"BTN_OK", u"Note"});
  EXPECT_EQ(caller_.nErrorCode(), 10010u);
  caller_.Call(bind, 0, {u"TABLE2", u"Missing"});
  EXPECT_NE(caller_.nErrorCode(), 0u);
  EXPECT_EQ(table->nColumnCount(), 2);
  EXPECT_EQ(table->pGetColumn(0)->Name(), u"TITRE") << "the table keeps its columns";
}

TEST_P(TableDataFile, AColumnShowsItsItemOnlyInTheTablesFile) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const struct {
    const char16_t* binding;
    const char16_t* item;
  } cases[] = {
      {u"Size", u"Size"}, {u"Note.Size", u"Size"}, {u"NOTE.Size", u"Size"},
      {u"Other.Size", u""}, {u"Not.Size", u""}, {u"", u""},
  };
  for (const auto& c : cases) {
    table->pGetColumn(1)->boundItem = c.binding;
    EXPECT_EQ(table->ColumnItem(1), c.item);
  }
  table->pGetColumn(1)->boundItem = u"Other.Size";
  TableDisplay(table);
  EXPECT_EQ(TextOf(table, 0), Title(1) + u"\t") << "a column of another file stays empty";
}

TEST_P(TableDataFile, ATapOnARowMakesItsRecordTheFilesCurrentRecord) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const auto tap = [&](int32_t row) {
    ui::Tap(CellCentre(table, row, 1));
    ui::RunUntilIdle();
    EXPECT_EQ(table->nCaretRow(), row);
    EXPECT_EQ(file_.CurrentRecord(), row + 1) << row;
  };
  tap(1);
  tap(0);
  ui::SendMessage(table->hWnd(), ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nFirstVisibleRow(), kRecords - 2);
  tap(kRecords - 1);
  tap(kRecords - 2);
}

// The item a column's cell is written to, and rows compared on the
// columns bound to items alone.
TEST_P(TableDataFile, AColumnsItemAndTheRowsComparedOnTheBoundColumns) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  IListSource* source = table->pDataFileSource();
  ASSERT_NE(source, nullptr);
  std::u16string item = u"old";
  EXPECT_EQ(table->pGetColumnItem(0, source, &item), &item);
  EXPECT_EQ(item, u"Title");
  EXPECT_EQ(table->pGetColumnItem(1, source, &item), &item);
  EXPECT_EQ(item, u"Size") << "the file part off";
  EXPECT_EQ(table->pGetColumnItem(1, nullptr, &item), nullptr) << "no source";
  EXPECT_EQ(table->pGetColumnItem(2, source, &item), nullptr) << "no such column";
  EXPECT_TRUE(table->bRowMatchesOnBoundColumns(u"Note 1\t10", u"NOTE 1\t10")) << "the cells' order ignores case";
  EXPECT_FALSE(table->bRowMatchesOnBoundColumns(u"Note 1\t10", u"Note 1\t20"));
  table->pGetColumn(1)->boundItem = u"Other.Size";
  EXPECT_EQ(table->pGetColumnItem(1, source, &item), nullptr) << "an item of another file";
  EXPECT_TRUE(table->bRowMatchesOnBoundColumns(u"Note 1\t10", u"Note 1\t20")) << "an unbound column not compared";
}

TEST_P(TableDataFile, AnEditedCellIsWrittenToItsRecordWhenTheRowIsLeft) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  EditTitleOfRow1(table, u"Renamed");
  EXPECT_EQ(Record(2), Row(2)) << "nothing is written while the row is in edit";
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 1);
  ui::SendMessage(Editor(table, 1), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"25");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 2) << "the row was left";
  EXPECT_EQ(table->rowModified, 0);
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(Record(2), u"Renamed\t25") << "both cells reached the record";
  EXPECT_EQ(TextOf(table, 1), u"Renamed\t25") << "the row is read again from its record";
  for (int64_t n : {1, 3, 4, 5}) EXPECT_EQ(Record(n), Row(n)) << "no other record changed: " << n;
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "modified, not added";
}

TEST_P(TableDataFile, ATableHoldingTheFileInMemoryWritesItsEditedRowToItsRecord) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nGetRowCount(), kRecords);
  for (int32_t row = 0; row < kRecords; ++row) EXPECT_EQ(TextOf(table, row), Row(row + 1)) << row;
  EditTitleOfRow1(table, u"Kept");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 2);
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(Record(2), u"Kept\t20");
  EXPECT_EQ(TextOf(table, 1), u"Kept\t20");
  EXPECT_EQ(Record(3), Row(3));
  EXPECT_EQ(Count(), uintptr_t(kRecords));
}

// Records the title item of the file's current record each time a row's
// display event runs.
struct SDisplayedTitles final : IEventObserver {
  explicit SDisplayedTitles(enginefile::EngineDataFile& file) : file(file) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == 21) titles.push_back(enginefile::TextOf(file.Item(enginefile::kTitleItem)));
  }
  enginefile::EngineDataFile& file;
  std::vector<std::u16string> titles;
};

TEST_P(TableDataFile, ARowsDisplayEventInATableHoldingTheFileInMemoryReadsTheRowsRecord) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  SDisplayedTitles trace(file_);
  table->pEventObserver = &trace;
  const std::u16string current = Record(kRecords).substr(0, Record(kRecords).find(u'\t'));
  table->RefreshAllOwnRows();
  ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
  ui::RunUntilIdle();
  table->pEventObserver = nullptr;
  ASSERT_EQ(trace.titles.size(), 2u) << "the two rows shown";
  for (int32_t row = 0; row < 2; ++row) {
    const std::u16string shown = TextOf(table, row);
    EXPECT_EQ(trace.titles[size_t(row)], shown.substr(0, shown.find(u'\t'))) << row;
  }
  EXPECT_EQ(enginefile::TextOf(file_.Item(enginefile::kTitleItem)), current) << "the file is back on its record";
}

TEST_P(TableDataFile, ATableHoldingTheFileInMemoryKeepsItsSortWhenItIsFilledAgain) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  table->SortRows({{0, false}}, CTable::kSortSaves);
  ASSERT_EQ(TextOf(table, 0), Row(kRecords));
  TableDisplay(table);
  ASSERT_EQ(table->nGetRowCount(), kRecords);
  for (int32_t row = 0; row < kRecords; ++row) EXPECT_EQ(TextOf(table, row), Row(kRecords - row)) << row;
  EXPECT_EQ(table->sortColumn, 0);
  EXPECT_EQ(table->sortDirection, 0);
}

// A hierarchical table holds its rows in memory: described as browsing the
// level-0 source of its level source list, it is linked to that file with
// every record a top-level node, sorts and writes its edited rows as a
// table in memory does, and its description keeps browsing and the list.
TEST_P(TableDataFile, AHierarchicalTableDescribedAsBrowsingHoldsItsFileInMemory) {
  constexpr const char16_t* kLevels = u"Note;;Title\t";
  auto* tree = dynamic_cast<CHierarchicalTable*>(Open(CListBox::kFillBrowse, kLevels, CHierarchicalTable::kControlType));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->linkedFile, u"Note");
  CTypedValue sources;
  tree->GetProperty48(&sources);
  EXPECT_EQ(CTableColumn::TextOf(sources), kLevels);
  EXPECT_EQ(tree->nGetFillMode(), CListBox::kFillMemory);
  CTypedValue mode;
  tree->GetProperty174(&mode);
  int32_t answered = -1;
  EXPECT_EQ(mode.nGetInt32(&answered), 0);
  EXPECT_EQ(answered, CListBox::kFillMemory);
  ASSERT_EQ(tree->nItemCount(), kRecords) << "every record is a row of its own";
  for (int32_t row = 0; row < kRecords; ++row) {
    EXPECT_EQ(TextOf(tree, row), Row(row + 1)) << row;
    EXPECT_EQ(tree->nLevel(row), 0) << row;
    EXPECT_EQ(tree->nChildRow(CHierarchicalTable::kTopLevel, row), row) << "linked in row order";
  }
  EXPECT_EQ(tree->nTopLevelCount(), kRecords);
  EditTitleOfRow1(tree, u"Kept");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(Record(2), u"Kept\t20");
  EXPECT_EQ(Count(), uintptr_t(kRecords));
  tree->SortRows({{1, false}}, CTable::kSortSaves);
  EXPECT_EQ(TextOf(tree, 0), Row(kRecords));
  for (int32_t row = 0; row < kRecords; ++row) {
    EXPECT_EQ(tree->nChildRow(CHierarchicalTable::kTopLevel, row), row) << row;
    EXPECT_EQ(tree->pTreeNode(row)->texts[0], tree->CellText(0, row)) << "the node's own text goes with it";
  }
  // A new list read again from its level-0 source.
  ASSERT_EQ(file_.nCall(kOpDeleteRecord, Word(u"Note"), 1, 0), 1u);
  CTypedValue uniform;
  uniform.SetString(u"@Note;;Title\t");
  tree->SetProperty48(&uniform);
  CountAll(tree);
  EXPECT_EQ(tree->nItemCount(), kRecords - 1);
  tree->SetProperty48(&sources);

  CBinaryStream out;
  ASSERT_TRUE(tree->bWriteDescription(out));
  out.bSetPosition(0);
  ASSERT_EQ(out.ReadInt32(), CHierarchicalTable::kControlType);
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(CHierarchicalTable::nCreate(&made), 0);
  auto* copy = static_cast<CHierarchicalTable*>(pFieldOfInterface(made));
  copy->ReadDescription(out);
  EXPECT_EQ(TakePendingCode(), 0u);
  EXPECT_EQ(copy->nGetFillMode(), CListBox::kFillMemory);
  EXPECT_EQ(copy->nDescribedFillMode(), CListBox::kFillBrowse) << "the stored mode is the one read";
  EXPECT_EQ(copy->levelSources, kLevels);
  EXPECT_EQ(copy->linkedFile, u"Note");
  // A mode the program sets is the one stored; browsing is taken the same way.
  const std::pair<int32_t, int32_t> modes[] = {{CListBox::kFillMemory, CListBox::kFillMemory},
                                               {CListBox::kFillBrowse, CListBox::kFillMemory},
                                               {CListBox::kFillByProgram, CListBox::kFillByProgram}};
  for (const auto& [set, taken] : modes) {
    copy->SetFillMode(set);
    EXPECT_EQ(copy->nGetFillMode(), taken) << set;
    EXPECT_EQ(copy->nDescribedFillMode(), set) << set;
  }
  copy->nReleaseReference();
}

// Bound to two files level by level, a tree's child row belongs to the
// second file, yet a hierarchical table adds no record for a row it was
// given: leaving the edited row keeps it with error 10437 and writes to
// neither file; a level without an entry has no file at all.
TEST_P(TableDataFile, AChildRowOfATreeGetsNoRecordOfItsLevelsFile) {
  auto* tree = dynamic_cast<CHierarchicalTable*>(
      Open(CListBox::kFillBrowse, u"Note;;Title\tCity;;:Name\t", CHierarchicalTable::kControlType));
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(tree->nItemCount(), kRecords);
  EXPECT_EQ(tree->RowSourceName(CHierarchicalTable::kTopLevel), u"Note");
  ASSERT_EQ(tree->nInsertRow(u"Rome\t7", 0, -1), 1);
  EXPECT_EQ(tree->RowSourceName(1), u"City");
  EditTitleOfRow1(tree, u"Lyon");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(TakePendingCode(), uint32_t(kErrTreeAddsNoRecord));
  EXPECT_EQ(tree->nCaretRow(), 1) << "the row keeps the user and the edits";
  EXPECT_EQ(ui::WindowTextOf(Editor(tree, 0)), u"Lyon");
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "nothing written to the first level's file";
  EXPECT_EQ(Count(u"City"), 0u);
  EXPECT_EQ(Record(1), Row(1)) << "its parent's record unchanged";
  tree->EndEdit();
  tree->rowModified = 0;

  ASSERT_EQ(tree->nInsertRow(u"Vieux\t1", 1, -1), 2);
  EXPECT_EQ(tree->RowSourceName(2), u"");
  tree->SetCurrentAndSelect(2);
  tree->rowModified = 1;
  EXPECT_FALSE(tree->WriteCurrentRow(0));
  EXPECT_EQ(TakePendingCode(), uint32_t(kErrNotLinkedToFile));
  tree->rowModified = 0;
  ASSERT_TRUE(tree->bDeleteRow(1));
  EXPECT_EQ(Count(u"City"), 0u);
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "a row without a record deletes none";
}

// The language deletes rows of a table holding the file in memory: a
// written row's record goes with it, a row not written yet touches no
// record, and a row whose record is gone stays with the error for the
// program.
TEST_P(TableDataFile, DeletingARowOfATableInMemoryDeletesItsRecord) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  const auto deleteRow = [&](int32_t row) {
    caller_.Call(functioncalls::RowOf(TableFieldFunctionRows(), 7), 1, {u"TABLE1", row});
    return caller_.nErrorCode();
  };
  EXPECT_EQ(deleteRow(2), 0u);
  EXPECT_EQ(Count(), uintptr_t(kRecords - 1));
  ASSERT_EQ(table->nGetRowCount(), kRecords - 1);
  EXPECT_EQ(TextOf(table, 0), Row(1));
  EXPECT_EQ(TextOf(table, 1), Row(3));

  ASSERT_GE(table->nAddRowFromText(u"New\t7"), 0);
  EXPECT_EQ(deleteRow(kRecords), 0u) << "the row the program added";
  EXPECT_EQ(Count(), uintptr_t(kRecords - 1));
  EXPECT_EQ(table->nGetRowCount(), kRecords - 1);

  // The program deletes record 4 behind the table.
  ASSERT_EQ(file_.nCall(kOpDeleteRecord, Word(u"Note"), 4, 0), 1u);
  EXPECT_EQ(deleteRow(3), 10068u) << "the row has no record";
  EXPECT_EQ(table->nGetRowCount(), kRecords - 1) << "the row is kept";
  EXPECT_EQ(Count(), uintptr_t(kRecords - 2));
  TableDisplay(table);
  ASSERT_EQ(table->nGetRowCount(), kRecords - 2) << "filled again, the table agrees with its file";
  EXPECT_EQ(TextOf(table, 1), Row(3));
  EXPECT_EQ(TextOf(table, 2), Row(5));
}

// The list deletion of a row whose record cannot be deleted reports the
// failure to the program's call and keeps the row.
TEST_P(TableDataFile, TheListDeletionOfARowWhoseRecordIsGoneReportsItToTheCall) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(file_.nCall(kOpDeleteRecord, Word(u"Note"), 4, 0), 1u);
  caller_.Call(functioncalls::RowOf(ListFieldFunctionRows(), 10), 1, {u"TABLE1", 4});
  EXPECT_EQ(caller_.nErrorCode(), 10068u) << "the row has no record";
  EXPECT_EQ(table->nGetRowCount(), kRecords) << "the row is kept";
  CXError* pending = pTakePendingError();
  EXPECT_EQ(pending, nullptr) << "nothing is left for a later call";
  if (pending) pending->Release();
}

// A browsed row whose record is gone cannot be deleted: the program is
// told the row has no record, and the other rows stay.
TEST_P(TableDataFile, DeletingABrowsedRowWhoseRecordIsGoneReportsIt) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(file_.nCall(kOpDeleteRecord, Word(u"Note"), 2, 0), 1u);
  caller_.Call(functioncalls::RowOf(TableFieldFunctionRows(), 7), 1, {u"TABLE1", 2});
  EXPECT_EQ(caller_.nErrorCode(), 10068u) << "the row has no record";
  EXPECT_EQ(Count(), uintptr_t(kRecords - 1)) << "no other record is deleted";
  EXPECT_EQ(TextOf(table, 0), Row(1));
  CXError* pending = pTakePendingError();
  EXPECT_EQ(pending, nullptr);
  if (pending) pending->Release();
}

// A row the program adds to a table holding its file in memory becomes
// the current, selected row, ready for its record to be typed.
TEST_P(TableDataFile, ARowTheProgramAddsToATableInMemoryTakesTheFocus) {
  CTable* table = OpenInMemoryWithAddedRow();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->nCaretRow(), kRecords);
  EXPECT_EQ(table->SelectedRows(), std::vector<int32_t>{kRecords});
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "nothing is written yet";
}

// A row added from one value per column takes the focus once the call
// has its result, as one added from a text does.
TEST_P(TableDataFile, ARowTheProgramAddsFromValuesToATableInMemoryTakesTheFocus) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  CTypedValue title, size;
  title.SetString(u"New");
  size.SetString(u"70");
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(TableRowFunctionRows(), 38), 2, {u"TABLE1", &title, &size});
  ASSERT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, kRecords + 1);
  EXPECT_EQ(table->nCaretRow(), kRecords);
  EXPECT_EQ(table->SelectedRows(), std::vector<int32_t>{kRecords});
}

// A table showing its file is modified on a row that has no record yet,
// whatever the field's mark says.
TEST_P(TableDataFile, TheModifiedPropertyOfATableInMemoryAnswersARowWithoutItsRecord) {
  CTable* table = OpenInMemoryWithAddedRow();
  ASSERT_NE(table, nullptr);
  table->SetModified(true);
  const std::pair<int32_t, bool> cases[] = {{0, false}, {kRecords - 1, false}, {kRecords, true}, {-1, false}};
  for (const auto& [current, modified] : cases) {
    table->SetCurrentAndSelect(current);
    CTypedValue out;
    table->GetProperty24(&out);
    int32_t answer = -1;
    EXPECT_EQ(out.nType(), kTypeBoolean) << current;
    ASSERT_EQ(out.nGetInt32(&answer), 0) << current;
    EXPECT_EQ(answer, modified ? 1 : 0) << current;
  }
}

TEST_P(TableDataFile, ARowTheProgramAddsToATableInMemoryGetsANewRecordWhenItIsEditedAndLeft) {
  CTable* table = OpenInMemoryWithAddedRow();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nGetRowCount(), kRecords + 1);
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "a row alone adds no record";
  table->SetCurrentAndSelect(kRecords);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Fresh");
  ui::RunUntilIdle();
  EXPECT_EQ(table->editing, 1);
  EXPECT_EQ(table->editColumn, 0);
  EXPECT_EQ(ui::WindowTextOf(Editor(table, 0)), u"Fresh");
  ui::Key(ui::VK_UP);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), kRecords - 1);
  EXPECT_FALSE(bHasPendingError());
  ASSERT_EQ(Count(), uintptr_t(kRecords + 1)) << "added";
  EXPECT_EQ(Record(kRecords + 1), u"Fresh\t70");
  EXPECT_EQ(TextOf(table, kRecords), u"Fresh\t70");
  // Edited again, the row now modifies its record.
  table->SetCurrentAndSelect(kRecords);
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Again");
  ui::Key(ui::VK_UP);
  ui::RunUntilIdle();
  EXPECT_EQ(Count(), uintptr_t(kRecords + 1)) << "modified, not added again";
  EXPECT_EQ(Record(kRecords + 1), u"Again\t70");
}

// A cell editor whose binding shows an item through a link completes what
// is typed from its own column's cells (the table's search, case ignored),
// not from the link's file.
TEST_P(TableDataFile, ACellEditorCompletesFromItsColumnThroughTheTablesSearch) {
  ASSERT_NE(Open(), nullptr);
  auto* table = dynamic_cast<CTable*>(window_->pFindField(u"TABLE2"));
  ASSERT_NE(table, nullptr);
  auto* editor = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(editor, nullptr);
  ASSERT_NE(editor->Binding.SetText(u"Order.Customer\tNote.Size.Title", nullptr), 0);
  functioncalls::Caller caller;
  for (const char16_t* row : {u"Apple\t1", u"  Zeta one\t2", u"Zebra\t3"}) {
    caller.Call(functioncalls::RowOf(TableFieldFunctionRows(), 20), 1, {u"TABLE2", row});
    ASSERT_EQ(caller.nErrorCode(), 0u);
  }
  struct Case {
    const char16_t* typed;
    const char16_t* shown;
    int32_t selectedFrom;
  } const cases[] = {
      {u"ze", u"zeta one", 2},  // the first row in the column, its leading blanks gone
      {u"zeb", u"zebra", 3},
      {u"No", u"No", 2},  // the linked file's "Note 1" is no cell of the column
      {u"Zx", u"Zx", 2},
  };
  table->SetCurrentAndSelect(0);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 0);
  for (const Case& c : cases) {
    const std::string what(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed));
    ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
    ui::TypeText(c.typed);
    ui::RunUntilIdle();
    EXPECT_EQ(ui::WindowTextOf(Editor(table, 0)), c.shown) << what;
    int32_t start = 0, end = 0;
    editor->pGetControlInterface()->GetSelection(&start, &end);
    EXPECT_EQ(start, c.selectedFrom) << what;
    EXPECT_EQ(end, int32_t(std::char_traits<char16_t>::length(c.shown))) << what;
  }
}

TEST_P(TableDataFile, ARowAddedToABrowsingTableGetsItsRecordWhenItIsLeft) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  CTypedValue title, size;
  title.SetString(u"New");
  size.SetString(u"70");
  functioncalls::Caller caller;
  const ControlsFunctionRow& add = functioncalls::RowOf(TableRowFunctionRows(), 38);
  caller.Call(add, 2, {u"TABLE1", &title, &size});
  ASSERT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().integer, kRecords + 1);
  EXPECT_EQ(table->rowBeingAdded, kRecords);
  ASSERT_EQ(table->nGetRowCount(), kRecords + 1);
  EXPECT_EQ(TextOf(table, kRecords), u"New\t70");
  EXPECT_EQ(table->nCaretRow(), kRecords) << "the new row takes the focus";
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "nothing is written while the row is added";
  // A second add waits for the first.
  caller.Call(add, 2, {u"TABLE1", &title, &size});
  EXPECT_EQ(caller.Result().integer, 0);
  EXPECT_EQ(table->nGetRowCount(), kRecords + 1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 0);
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Fresh");
  ui::Key(ui::VK_UP);
  ui::RunUntilIdle();
  CountAll(table);
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(table->rowBeingAdded, -1);
  ASSERT_EQ(Count(), uintptr_t(kRecords + 1)) << "added once";
  EXPECT_EQ(Record(kRecords + 1), u"Fresh\t70");
  EXPECT_EQ(table->nGetRowCount(), kRecords + 1) << "the record is one of the browsed rows";
  for (int64_t n = 1; n <= kRecords; ++n) EXPECT_EQ(Record(n), Row(n)) << n;
}

// Editing cell by cell (selection mode 5), a tap below the rows while a
// row is being added leaves that row: its record is written, and the edit
// stays on it.
TEST_P(TableDataFile, ATapBelowTheRowsWritesTheRowBeingAdded) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  // Room under the rows, the other table out of the way.
  ui::MoveWindow(table->hWnd(), 10, 10, 180, 17 + 8 * 16, true);
  ui::ShowWindow(window_->pFindField(u"TABLE2")->hWnd(), ui::SW_HIDE);
  table->addRowPlaceholder = 1;
  table->SetSelectionMode(5);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nInsertRowFromText(u"Last\t80", kRecords), kRecords);
  table->SetCurrentAndSelect(kRecords);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 0);
  ASSERT_EQ(table->nCaretRow(), kRecords);
  ui::SendMessage(Editor(table, 0), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"Fresh");
  ui::Point below = CellCentre(table, kRecords, 1);
  below.y += 24;
  ui::Tap(below);
  ui::RunUntilIdle();
  CountAll(table);
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(table->rowBeingAdded, -1);
  ASSERT_EQ(Count(), uintptr_t(kRecords + 1));
  EXPECT_EQ(Record(kRecords + 1), u"Fresh\t80");
  EXPECT_EQ(table->editing, 1);
  EXPECT_EQ(table->nCaretRow(), kRecords);
}

TEST_P(TableDataFile, ARowInsertedIntoABrowsingTableGoesAfterTheFilesRows) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->nInsertRowFromText(u"Middle\t5", 2), -1) << "no gap opens among the browsed rows";
  EXPECT_EQ(table->rowBeingAdded, -1);
  EXPECT_EQ(table->nInsertRowFromText(u"Last\t80", kRecords + 3), kRecords);
  EXPECT_EQ(table->rowBeingAdded, kRecords);
  EXPECT_EQ(TextOf(table, kRecords), u"Last\t80");
  EXPECT_EQ(table->nInsertRowFromText(u"Again\t90", kRecords + 1), -1) << "one row is added at a time";
  EXPECT_EQ(table->nModifyRowText(u"Changed\t81", kRecords), kRecords) << "the row being added takes the change";
  EXPECT_EQ(TextOf(table, kRecords), u"Changed\t81");
  EXPECT_EQ(table->rowBeingAdded, kRecords);
  EXPECT_EQ(Count(), uintptr_t(kRecords));
}

// A column deleted while a row is being added ends the add: the row's
// cells were made for the columns that were.
TEST_P(TableDataFile, DeletingAColumnCancelsTheRowBeingAdded) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nInsertRowFromText(u"Last\t80", kRecords), kRecords);
  ASSERT_EQ(table->rowBeingAdded, kRecords);
  table->DeleteColumn(1);
  EXPECT_EQ(table->rowBeingAdded, -1);
  EXPECT_EQ(table->newRowRecord, nullptr);
  EXPECT_EQ(table->nDisplayedRowCount(), table->nGetRowCount());
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "no record written";
}

// A column added while a row is being added ends the add as well.
TEST_P(TableDataFile, AddingAColumnCancelsTheRowBeingAdded) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nInsertRowFromText(u"Last\t80", kRecords), kRecords);
  ASSERT_EQ(table->rowBeingAdded, kRecords);
  ASSERT_NE(table->pAddColumn(u"COL_More", CTableColumn::kEditCell), nullptr);
  EXPECT_EQ(table->rowBeingAdded, -1);
  EXPECT_EQ(table->newRowRecord, nullptr);
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "no record written";
}

// The row being added has a record of its own, outside the file's rows:
// it joins a multiple selection without a pin, and deleting the selected
// rows leaves the add pending.
TEST_P(TableDataFile, TheRowBeingAddedJoinsTheSelectionAndStaysWhenTheSelectionIsDeleted) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->multipleSelection = 1;
  ASSERT_GE(table->nInsertRowFromText(u"Last\t80", kRecords), 0);
  ASSERT_EQ(table->rowBeingAdded, kRecords);
  EXPECT_TRUE(table->bIsInputRow(kRecords));
  EXPECT_FALSE(table->bIsInputRow(kRecords - 1));
  ASSERT_NE(table->pGetSpecialRowRecord(kRecords), nullptr);
  EXPECT_EQ(table->pGetSpecialRowRecord(kRecords - 1), nullptr);
  EXPECT_EQ(table->pGetRowRecord(kRecords), table->pGetSpecialRowRecord(kRecords));
  table->SetCurrentAndSelect(0);
  table->AddToSelection(kRecords);
  EXPECT_TRUE(table->bIsRowSelected(kRecords));
  EXPECT_TRUE(table->bCheckRow(kRecords, CListBox::kCheckNoLoad, nullptr)) << "valid without the file";
  table->SetCurrentAndSelect(kRecords);
  ASSERT_EQ(table->SelectedRows(), std::vector<int32_t>{kRecords});
  table->DeleteSelectedRows();
  EXPECT_EQ(table->rowBeingAdded, kRecords);
  EXPECT_FALSE(table->bIsRowSelected(kRecords));
  EXPECT_EQ(TextOf(table, kRecords), u"Last\t80");
  EXPECT_EQ(Count(), uintptr_t(kRecords));
}

TEST_P(TableDataFile, DeletingTheRowBeingAddedTouchesNoRecord) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(TableRowFunctionRows(), 38), 0, {u"TABLE1"});
  ASSERT_EQ(table->rowBeingAdded, kRecords);
  caller.Call(functioncalls::RowOf(TableFieldFunctionRows(), 7), 1, {u"TABLE1", kRecords + 1});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->rowBeingAdded, -1);
  EXPECT_EQ(table->nGetRowCount(), kRecords);
  EXPECT_EQ(Count(), uintptr_t(kRecords));
  EXPECT_LT(table->nCaretRow(), kRecords);
}

TEST_P(TableDataFile, ARowAddRoadFindsTheSourceEmptiedBehindTheTable) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(TableRowFunctionRows(), 38), 0, {u"TABLE1"});
  ASSERT_EQ(table->rowBeingAdded, kRecords);
  for (int64_t n = 1; n <= kRecords; ++n) ASSERT_EQ(file_.nCall(kOpDeleteRecord, Word(u"Note"), uintptr_t(n), 0), 1u) << n;
  ASSERT_EQ(Count(), 0u);
  // An ordinary relayout reads nothing again: the count is the one known.
  ui::SendMessage(table->hWnd(), ui::WM_SETREDRAW, 1, 0);
  EXPECT_EQ(table->Content().nGetRowCount(), kRecords);
  caller.Call(functioncalls::RowOf(TableFieldFunctionRows(), 7), 1, {u"TABLE1", kRecords + 1});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->rowBeingAdded, -1);
  EXPECT_EQ(table->nGetRowCount(), 0);
  EXPECT_EQ(table->Content().nCachedRows(), 0);
  EXPECT_EQ(table->nCaretRow(), -1);
  EXPECT_EQ(TextOf(table, 0), u"<none>");
}

TEST_P(TableDataFile, ASelectedRowBecomesTheCurrentRowAndItsRecordTheFilesCurrentRecord) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->SetCurrentAndSelect(3);
  table->SetCurrentRow(0);
  const std::u16string first = Record(1);  // the file's current record is another one
  functioncalls::Caller caller;
  const ControlsFunctionRow& toCurrent = functioncalls::RowOf(TableRowFunctionRows(), 257);
  caller.Call(toCurrent, 0, {u"TABLE1", 1});
  ASSERT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->nCaretRow(), 3);
  const std::u16string shown = TextOf(table, 3);
  EXPECT_NE(first.substr(0, first.find(u'\t')), shown.substr(0, shown.find(u'\t')));
  EXPECT_EQ(enginefile::TextOf(file_.Item(enginefile::kTitleItem)), shown.substr(0, shown.find(u'\t')));
  for (int32_t rank : {0, 2}) {
    caller.Call(toCurrent, 0, {u"TABLE1", rank});
    EXPECT_EQ(caller.nErrorCode(), 10140u) << rank;
  }
}

// The rows show records 1 to 5 in both orders (the key's values grow
// with the record numbers); the answer is a 64-bit integer.
TEST_P(TableDataFile, TheRecordNumberFunctionAnswersTheCurrentRowsRecord) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ExpectRecordNumbers(table);
}

TEST_P(TableDataFile, TheRecordNumberFunctionAnswersInATableHoldingTheFileInMemory) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  ExpectRecordNumbers(table);
}

// A row added to a browsing table has no record until it is left.
TEST_P(TableDataFile, TheRowBeingAddedHasNoRecordNumber) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  caller_.Call(functioncalls::RowOf(TableRowFunctionRows(), 38), 0, {u"TABLE1"});
  ASSERT_EQ(caller_.Result().integer, kRecords + 1);
  ui::RunUntilIdle();
  ASSERT_TRUE(table->bIsRowBeingAdded(table->nCaretRow()));
  EXPECT_EQ(RecordNumber(u"TABLE1"), 0);
}

TEST_P(TableDataFile, ARowLeftUnchangedWritesNothing) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  EditTitleOfRow1(table, u"Note 2");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 2);
  EXPECT_EQ(table->rowModified, 0) << "the same text is no change";
  EXPECT_EQ(Record(2), Row(2));
}

TEST_P(TableDataFile, ARowWhoseRecordIsGoneKeepsTheUserAndTheEdits) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  EditTitleOfRow1(table, u"Lost?");
  // The program deletes the row's record behind the table.
  ASSERT_EQ(file_.nCall(kOpDeleteRecord, Word(u"Note"), 2, 0), 1u);
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 1) << "the row is not left";
  EXPECT_EQ(table->editing, 1);
  EXPECT_EQ(table->rowModified, 1);
  EXPECT_EQ(table->CellText(0, 1), u"Lost?") << "the edit stays in the row";
  EXPECT_EQ(Count(), uintptr_t(kRecords - 1)) << "nothing was added";
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr) << "the failure is left for the program";
  EXPECT_EQ(pending->nCode, 10068) << "the row has no record";
  pending->Release();
}

TEST_P(TableDataFile, EditsThatCannotReachTheEngineKeepTheUserInTheRow) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  EditTitleOfRow1(table, u"Unsaved");
  // The table's source becomes one that is not the engine's.
  IListSource* engine = table->pDataFileSource();
  listtest::CTestListSource other;
  table->SetListSource(&other);
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  table->SetListSource(engine);
  EXPECT_EQ(table->nCaretRow(), 1) << "the row is not left";
  EXPECT_EQ(table->rowModified, 1);
  EXPECT_EQ(table->CellText(0, 1), u"Unsaved") << "the edit stays in the row";
  EXPECT_EQ(Record(2), Row(2)) << "nothing was written";
  CXError* pending = pTakePendingError();
  ASSERT_NE(pending, nullptr) << "the failure is left for the program";
  EXPECT_EQ(pending->nCode, 10037) << "the table cannot reach its file";
  pending->Release();
}

// The language's table display functions, called as the machine calls
// them.
TEST_P(TableDataFile, TheTableFunctionsRereadTheCurrentRowDisplayTheFileAndPlaceARowAtTheTop) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  functioncalls::Caller caller;
  const auto call = [&](uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    caller.Call(functioncalls::RowOf(TableDisplayFunctionRows(), element), syntax, arguments);
    return caller.nErrorCode();
  };
  table->SetCurrentAndSelect(1);
  // The program changes record 2 behind the table.
  ASSERT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), 2, 0, 0x80), 1u);
  CTypedValue title;
  title.SetString(u"Changed");
  ASSERT_EQ(file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kTitleItem, enginefile::kWholeItem, Word(u""),
                        Word(&title)),
            1u);
  ASSERT_EQ(file_.nCall(kOpModifyRecord, Word(u"Note"), 0, 0, 0x80), 1u);
  EXPECT_EQ(TextOf(table, 1), Row(2)) << "the row keeps what it read";
  EXPECT_EQ(call(22, 0, {u"TABLE1"}), 0u);
  EXPECT_EQ(TextOf(table, 1), u"Changed\t20") << "read again from its record";
  EXPECT_EQ(TextOf(table, 0), Row(1));

  EXPECT_EQ(call(27, 0, {u"TABLE1", 4}), 0u);
  EXPECT_EQ(table->nFirstVisibleRow(), 3);
  EXPECT_EQ(TextOf(table, 3), Row(4));
  EXPECT_EQ(call(27, 1, {u"TABLE1"}), 0u) << "\"I\": filled again from the start";
  EXPECT_EQ(table->nFirstVisibleRow(), 0);
  EXPECT_EQ(TextOf(table, 0), Row(1));
  CountAll(table);
  // "T" and "t" read the shown rows again (the option "*").
  const std::u16string shownBefore = TextOf(table, 0);
  for (const char16_t* option : {u"T", u"t"}) {
    ASSERT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), 1, 0, 0x80), 1u);
    title.SetString(option);
    ASSERT_EQ(file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kTitleItem, enginefile::kWholeItem, Word(u""),
                          Word(&title)),
              1u);
    ASSERT_EQ(file_.nCall(kOpModifyRecord, Word(u"Note"), 0, 0, 0x80), 1u);
    ASSERT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), 3, 0, 0x80), 1u);
    EXPECT_EQ(call(27, 2, {u"TABLE1", option}), 0u);
    EXPECT_EQ(TextOf(table, 0), std::u16string(option) + u"\t10");
    EXPECT_EQ(file_.CurrentRecord(), 3) << "the file keeps its record";
  }
  EXPECT_EQ(shownBefore, Row(1));
  // The program reads record 4: the table follows the file's current record.
  ASSERT_EQ(file_.nCall(kOpReadRecord, Word(u"Note"), 4, 0, 0x80), 1u);
  SSelectionEvents selections;
  table->pEventObserver = &selections;
  EXPECT_EQ(call(27, 2, {u"TABLE1", u"psztaCourantEnreg"}), 0u);
  table->pEventObserver = nullptr;
  EXPECT_EQ(table->nCaretRow(), 3);
  EXPECT_EQ(selections.count, 1) << "the current record's row is selected: its event runs";
  EXPECT_EQ(file_.CurrentRecord(), 4) << "the file keeps its record";

  const struct {
    const char* what;
    uint32_t element, syntax;
    std::vector<Argument> arguments;
    uint32_t error;
  } cases[] = {
      {"reread of no table", 22, 0, {u"BTN_OK"}, 10010},
      {"reread of a table the program fills", 22, 0, {u"TABLE2"}, 10037},
      {"display of no table", 27, 1, {u"BTN_OK"}, 10010},
      {"an unknown option", 27, 2, {u"TABLE1", u"Q"}, 10049},
      {"\"*\" of a list box is not served", 27, 2, {u"BTN_OK", u"*"}, 10010},
      {"a row one past the last", 27, 0, {u"TABLE1", kRecords + 1}, 10015},
      {"the last row", 27, 0, {u"TABLE1", kRecords}, 0},
      {"a table the program fills is drawn again", 27, 2, {u"TABLE2", u"I"}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(call(c.element, c.syntax, c.arguments), c.error) << c.what;
}

TEST_P(TableDataFile, TheBrowseModesPositionAnswersAndPlacesTheSelectedRow) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  functioncalls::Caller caller;
  const auto call = [&](uint32_t syntax, const std::vector<Argument>& arguments) {
    caller.Call(functioncalls::RowOf(TableDisplayFunctionRows(), 153), syntax, arguments);
    return caller.nErrorCode();
  };
  table->SetCurrentAndSelect(3);
  const struct {
    const char* what;
    uint32_t syntax;
    std::vector<Argument> arguments;
    uint32_t error;
    int32_t answer, currentRow;
  } cases[] = {
      {"the selected row's index", 0, {u"TABLE1", u"Position"}, 0, 3, 3},
      {"-1 given: the same", 1, {u"TABLE1", u"POSITION", -1}, 0, 3, 3},
      {"a row selected", 1, {u"TABLE1", u"position", 2}, 0, 2, 1},
      {"the last row", 1, {u"TABLE1", u"Position", kRecords}, 0, kRecords, kRecords - 1},
      {"one past the last", 1, {u"TABLE1", u"Position", kRecords + 1}, 0, 0, kRecords - 1},
      {"row 0", 1, {u"TABLE1", u"Position", 0}, 0, 0, kRecords - 1},
      {"the record limit, which the table keeps none of", 0, {u"TABLE1", u"NbEnreg"}, 10016, 0, kRecords - 1},
      {"an unknown keyword", 0, {u"TABLE1", u"Partout"}, 10070, 0, kRecords - 1},
      {"a table the program fills", 0, {u"TABLE2", u"Position"}, 10037, 0, kRecords - 1},
      {"no table", 0, {u"BTN_OK", u"Position"}, 10010, 0, kRecords - 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.syntax, c.arguments), c.error) << c.what;
    EXPECT_EQ(caller.Result().integer, c.answer) << c.what;
    EXPECT_EQ(table->nCaretRow(), c.currentRow) << c.what;
  }
  EXPECT_EQ(table->SelectedRows(), std::vector<int32_t>{kRecords - 1}) << "one row selected";
  EXPECT_EQ(file_.CurrentRecord(), kRecords) << "the selected row's record is current";
  EXPECT_EQ(call(0, {u"TABLE1", u"Tout"}), 0u);
  EXPECT_EQ(caller.Result().integer, kRecords) << "every record read";
}

// Sorted by its key column through a tap on that column's title, a
// browsing table seeks what is typed through the key: on this integer key
// the engine finds the record whose key is the typed number.
TEST_P(TableDataFile, TypingSeeksTheRecordThroughTheKey) {
  struct Case {
    const char16_t* typed;
    int64_t record;  // 0: none, the current row stays
  } cases[] = {{u"3", 0}, {u"30", 3}, {u"10", 1}, {u"50", kRecords}, {u"70", 0}, {u"31", 0}, {u"0", 0}};
  for (const Case& c : cases) {
    CTable* table = Open();
    ASSERT_NE(table, nullptr);
    const ui::Rect title = table->GetColumnRect(1, CTable::kColumnWithHeader);
    ui::Point point{(title.left + title.right) / 2, title.top + table->headerHeight / 2};
    ui::ClientToScreen(table->hWnd(), &point);
    ui::Tap(point);
    ui::RunUntilIdle();
    ASSERT_EQ(table->sortColumn, 1);
    table->SetCurrentAndSelect(1);
    ui::SetFocus(table->hWnd());
    ui::TypeText(c.typed);
    ui::RunUntilIdle();
    EXPECT_TRUE(table->searchBoxShown);
    EXPECT_EQ(TextOf(table, table->nCaretRow()), Row(c.record ? c.record : 2)) << int(c.typed[0]) << " then " << int(c.typed[1]);
    ui::DestroyWindow(ui::ParentOf(table->hWnd()));
    ui::RunUntilIdle();
  }
}

// A tap on a title sorts a browsing table through its file: the record
// selected before keeps its selection on its new row; with none selected
// the first row is selected and the selection event runs.
TEST_P(TableDataFile, ASortOnATitleKeepsTheSelectedRecordSelected) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const ui::Rect title = table->GetColumnRect(1, CTable::kColumnWithHeader);
  ui::Point point{(title.left + title.right) / 2, title.top + table->headerHeight / 2};
  ui::ClientToScreen(table->hWnd(), &point);
  const auto tapTitle = [&] {
    ui::Tap(point);
    ui::RunUntilIdle();
    CountAll(table);
  };
  tapTitle();
  ASSERT_EQ(table->sortColumn, 1);
  table->SetCurrentAndSelect(1);
  ASSERT_EQ(TextOf(table, 1), Row(2));
  // The second tap sorts the other way: record 2 comes fourth.
  tapTitle();
  ASSERT_EQ(table->sortDirection, 0);
  EXPECT_EQ(TextOf(table, kRecords - 2), Row(2));
  EXPECT_EQ(table->SelectedRows(), std::vector<int32_t>{kRecords - 2});
  EXPECT_EQ(table->nCaretRow(), kRecords - 2);
  EXPECT_TRUE(table->bIsRowFullyVisible(kRecords - 2));
  table->ClearSelectionMarks();
  SSelectionEvents events;
  table->pEventObserver = &events;
  tapTitle();
  table->pEventObserver = nullptr;
  EXPECT_EQ(table->SelectedRows(), std::vector<int32_t>{0});
  EXPECT_EQ(table->nCaretRow(), 0);
  EXPECT_EQ(TextOf(table, 0), Row(1));
  EXPECT_EQ(events.count, 1);
}

// The program filling the table again while the user types in the search
// box closes the box: it searched rows that are no longer shown.
TEST_P(TableDataFile, FillingTheTableAgainClosesTheSearchBox) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const ui::Rect title = table->GetColumnRect(1, CTable::kColumnWithHeader);
  ui::Point point{(title.left + title.right) / 2, title.top + table->headerHeight / 2};
  ui::ClientToScreen(table->hWnd(), &point);
  ui::Tap(point);
  ui::RunUntilIdle();
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::TypeText(u"3");
  ui::RunUntilIdle();
  ASSERT_TRUE(table->searchBoxShown);
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(TableDisplayFunctionRows(), 27), 1, {u"TABLE1"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  ui::RunUntilIdle();
  EXPECT_FALSE(table->searchBoxShown);
  EXPECT_FALSE(ui::IsWindowVisible(table->searchBox->hWnd()));
  EXPECT_EQ(ui::GetFocus(), table->hWnd());
}

// The browse key property: its column becomes the sort column and the
// rows are read again in the key's order; a key no column shows leaves
// the table without sort column.
TEST_P(TableDataFile, TheBrowseKeyPropertyMakesItsColumnTheSortColumn) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  struct Case {
    const char16_t* key;
    int32_t sortColumn, sortDirection;
    int64_t firstRecord;
  } cases[] = {{u"-Size", 1, 0, kRecords}, {u"Size", 1, 1, 1}, {u"", -1, 1, 1}, {u"-Size", 1, 0, kRecords}};
  for (const Case& c : cases) {
    CTypedValue value;
    value.SetString(c.key);
    table->SetProperty49(&value);
    ui::RunUntilIdle();
    CountAll(table);
    EXPECT_EQ(table->sortColumn, c.sortColumn) << int(c.key[0]) << c.sortDirection;
    EXPECT_EQ(table->sortDirection, c.sortDirection) << int(c.key[0]) << c.sortDirection;
    ASSERT_EQ(table->nGetRowCount(), kRecords);
    EXPECT_EQ(TextOf(table, 0), Row(c.firstRecord)) << int(c.key[0]) << c.sortDirection;
    EXPECT_EQ(TextOf(table, 1), Row(c.firstRecord == 1 ? 2 : kRecords - 1));
    CTypedValue read;
    table->GetProperty49(&read);
    EXPECT_EQ(::TextOf(&read), c.key);
  }
}

// A table holding its file in memory keeps its rows and only remembers
// the key.
TEST_P(TableDataFile, ATableInMemoryOnlyRemembersTheBrowseKey) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  const int32_t sortColumn = table->sortColumn;
  CTypedValue value;
  value.SetString(u"-Size");
  table->SetProperty49(&value);
  ui::RunUntilIdle();
  EXPECT_EQ(table->browseItem, u"Size");
  EXPECT_EQ(table->ascendingBrowse, 0);
  EXPECT_EQ(table->sortColumn, sortColumn);
  for (int32_t row = 0; row < kRecords; ++row) EXPECT_EQ(TextOf(table, row), Row(row + 1)) << row;
}

// The browsed file property takes a file's name, or a file's name and an
// item joined by ".", whose file part is kept.
TEST_P(TableDataFile, TheBrowsedFilePropertyKeepsTheFilePartOfAnItemName) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  for (const char16_t* name : {u"Note.Size", u"Note", u"Note.", u"Note.Title.Size"}) {
    CTypedValue value;
    value.SetString(name);
    table->SetProperty48(&value);
    ui::RunUntilIdle();
    CountAll(table);
    EXPECT_EQ(table->linkedFile, u"Note") << int(name[4]);
    ASSERT_EQ(table->nGetRowCount(), kRecords) << int(name[4]);
    EXPECT_EQ(TextOf(table, 0), Row(1));
  }
}

// Filled again from the start ("I"): the row being added goes without a
// record, the edit ends with its record unchanged, the title sorts are
// forgotten.
TEST_P(TableDataFile, TheTableDisplayDropsTheRowBeingAddedAndEndsTheEdit) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const ControlsFunctionRow& display = functioncalls::RowOf(TableDisplayFunctionRows(), 27);
  caller_.Call(functioncalls::RowOf(TableRowFunctionRows(), 38), 0, {u"TABLE1"});
  ASSERT_EQ(table->nGetRowCount(), kRecords + 1);
  ASSERT_GE(table->rowBeingAdded, 0);
  caller_.Call(display, 1, {u"TABLE1"});
  ui::RunUntilIdle();
  CountAll(table);
  EXPECT_EQ(caller_.nErrorCode(), 0u);
  EXPECT_EQ(table->rowBeingAdded, -1);
  EXPECT_EQ(table->nGetRowCount(), kRecords);
  EXPECT_EQ(Count(), uintptr_t(kRecords));

  EditTitleOfRow1(table, u"Dropped");
  table->multiSort = {{0, true}, {1, false}};
  table->lastSortColumn = 1;
  caller_.Call(display, 1, {u"TABLE1"});
  ui::RunUntilIdle();
  EXPECT_EQ(table->editing, 0);
  EXPECT_EQ(table->editColumn, -1);
  EXPECT_TRUE(table->multiSort.empty());
  EXPECT_EQ(table->lastSortColumn, -1);
  EXPECT_EQ(Record(2), Row(2));
  EXPECT_EQ(TextOf(table, 1), Row(2));
}

// A check-box value set on a row showing a record goes to the record at
// once; the file keeps its current record.
TEST_P(TableDataFile, ACheckBoxValueIsWrittenToTheRowsRecordAtOnce) {
  for (const int32_t fillMode : {CListBox::kFillBrowse, CListBox::kFillMemory}) {
    CTable* table = Open(fillMode);
    ASSERT_NE(table, nullptr);
    table->SetCurrentAndSelect(0);
    const std::u16string current = Record(4);
    table->SetCheckBoxValue(1, 2, CTable::kBoxUnchecked, CTable::kCheckDigits);
    EXPECT_EQ(file_.CurrentRecord(), 4) << fillMode;
    // In the key's order the record changes its place.
    if (std::u16string(GetParam()).empty()) EXPECT_EQ(TextOf(table, 2), u"Note 3\t0");
    EXPECT_EQ(Record(3), u"Note 3\t0");
    EXPECT_EQ(current, Row(4));
    EXPECT_FALSE(bHasPendingError());
    EXPECT_EQ(Count(), uintptr_t(kRecords));
    ui::DestroyWindow(ui::ParentOf(table->hWnd()));
    ui::RunUntilIdle();
  }
}

// A table whose file cannot be reached opens without selection and puts
// back no saved position; the saved position of one that reaches it
// comes back.
TEST_P(TableDataFile, TheSavedPositionComesBackOnlyForATableThatReachesItsFile) {
  pTheApplication()->SavedState().SetProjectKeyPath(u"Software\\Tables");
  for (const char16_t* file : {u"Absent", u"Note"}) {
    CTable* table = Open(CListBox::kFillBrowse, file);
    ASSERT_NE(table, nullptr);
    table->saveState = 1;
    table->SetCurrentRow(-1);
    ASSERT_TRUE(table->bApplyPositionText(u"", nullptr));
    table->lastSavedState.clear();
    const std::u16string key = table->GetPersistenceName();
    table->SaveState(key.c_str(), u"PositionEtSelection", u"<POS & SEL KX>\r\n0,0\r\n2");
    table->OnWindowInitialised();
    const bool reached = std::u16string(file) == u"Note";
    EXPECT_EQ(table->nSelectionMode() != 0, reached);
    EXPECT_EQ(table->nCaretRow(), reached ? 2 : -1);
    table->SaveState(key.c_str(), u"PositionEtSelection", u"");
    ui::DestroyWindow(ui::ParentOf(table->hWnd()));
    ui::RunUntilIdle();
  }
}

// A table whose file cannot be read has no selection until it is read.
TEST_P(TableDataFile, ATableLeftWithoutItsDataHasNoSelection) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->nSelectionMode(), 0);
  CTypedValue value;
  value.SetString(u"Absent");
  table->SetProperty48(&value);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nSelectionMode(), 0);
  value.SetString(u"Note");
  table->SetProperty48(&value);
  ui::RunUntilIdle();
  CountAll(table);
  EXPECT_EQ(table->nGetRowCount(), kRecords);
  EXPECT_NE(table->nSelectionMode(), 0);
}

// A browsing table whose file is not reached keeps the totals it showed,
// on a read of a totals cell and on the posted refresh alike; once it
// reaches its file again they are computed anew.
TEST_P(TableDataFile, ABrowsingTableWithoutItsDataKeepsItsTotals) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const auto count = [table] { return WholeTotal(table, 1, CTable::kCountRow); };
  const int32_t shown = count();
  ASSERT_GT(shown, 0);
  CTypedValue name;
  name.SetString(u"Absent");
  table->SetProperty48(&name);
  ui::RunUntilIdle();
  ASSERT_FALSE(table->Content().bBound());
  EXPECT_EQ(count(), shown) << "read while the content is not bound";
  table->MarkCalculationsStale();
  ui::RunUntilIdle();
  EXPECT_EQ(count(), shown) << "refreshed while the content is not bound";
  table->calculation[1].cells[1].value.SetInt32(shown + 100);
  name.SetString(u"Note");
  table->SetProperty48(&name);
  ui::RunUntilIdle();
  CountAll(table);
  ASSERT_TRUE(table->Content().bBound());
  EXPECT_EQ(count(), shown);
}

// A browsing table totals every record of its file, not only the rows it
// has read; its current row, the file's current record and a running
// enumeration stay as they were.
TEST_P(TableDataFile, ABrowsingTableTotalsEveryRecordOfItsFile) {
  CTable* table = Open();
  // The sums add through the machine's arithmetic, as once the library
  // is attached.
  void* machine = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(BindConversionFromVm(machine, 2, 1));
  ASSERT_TRUE(BindCalcFromVm(machine, 2, 1));
  ASSERT_NE(table, nullptr);
  ASSERT_LT(table->Content().nCachedRows(), kRecords);
  auto* size = dynamic_cast<CEdit*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(size, nullptr);
  size->nInputKind = CEdit::kNumeric;
  size->nValueType = CEdit::kCurrencyValueType;
  table->pGetColumn(1)->calculationBits = 7;
  table->SetCurrentAndSelect(1);
  ASSERT_TRUE(table->BeginEnumeration());
  ASSERT_TRUE(table->bNextEnumeratedRow());
  const int64_t record = file_.CurrentRecord();
  const std::u16string current = enginefile::TextOf(file_.Item(enginefile::kTitleItem));
  table->Recalculate(-1);
  const struct {
    int32_t row;
    const char16_t* total;
  } cases[] = {{CTable::kSumRow, u"150"}, {CTable::kCountRow, u"5"}, {CTable::kAverageRow, u"30"}};
  for (const auto& c : cases) {
    CTypedValue value;
    table->GetCellValue(1, c.row, &value);
    EXPECT_EQ(CTable::TotalValueText(value), c.total) << c.row;
  }
  EXPECT_EQ(table->nGetCurrentRow(), 1);
  EXPECT_EQ(file_.CurrentRecord(), record) << "the file's position";
  EXPECT_EQ(enginefile::TextOf(file_.Item(enginefile::kTitleItem)), current) << "the file's current record";
  EXPECT_EQ(table->nEnumerationRow(), 1) << "the running enumeration";
  ASSERT_NE(table->pszWalkedRecordText(), nullptr);
  EXPECT_EQ(*table->pszWalkedRecordText(), Row(2));
  table->EndEnumeration();
  BindCalcFromVm(nullptr, 2, 1);
  dlclose(machine);
}

// A total shown while a row is in edit is computed again once the row is
// written to its record: a browsing table totals the file's records.
TEST_P(TableDataFile, TheTotalsFollowARowWrittenToItsRecord) {
  CTable* table = Open();
  void* machine = dlopen(KP_FRAMEWORK_DIR "/kp200vm.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(machine, nullptr);
  ASSERT_TRUE(BindConversionFromVm(machine, 2, 1));
  ASSERT_TRUE(BindCalcFromVm(machine, 2, 1));
  ASSERT_NE(table, nullptr);
  const auto sum = [table] {
    CTypedValue value;
    table->GetCellValue(1, CTable::kSumRow, &value);
    return CTable::TotalValueText(value);
  };
  table->pGetColumn(1)->calculationBits = 7;
  table->Recalculate(-1);
  ASSERT_EQ(sum(), u"150");
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 1);
  ui::SendMessage(Editor(table, 1), ui::EM_SETSEL, 0, -1);
  ui::TypeText(u"25");
  // The cell is left within the row: the totals are refreshed while the
  // record still holds 20.
  Chord(ui::VK_SHIFT, ui::VK_TAB);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nCaretRow(), 1);
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(Record(2), u"Note 2\t25");
  EXPECT_EQ(sum(), u"155");
  BindCalcFromVm(nullptr, 2, 1);
  dlclose(machine);
}

// A browsing table painted while the language walks its records shows each
// row's own record, as it does outside the walk.
TEST_P(TableDataFile, ATablePaintedDuringAWalkShowsItsOwnRows) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  auto picture = [&] {
    ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_UPDATENOW);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(table->hWnd(), &origin);
    std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < table->nClientHeight; ++y)
      for (int32_t x = 0; x < table->nClientWidth; ++x) pixels.push_back(screen->Read(origin.x + x, origin.y + y));
    return pixels;
  };
  const std::vector<uint32_t> before = picture();
  ASSERT_TRUE(table->BeginEnumeration());
  ASSERT_TRUE(table->bNextEnumeratedRow());
  ASSERT_NE(table->pszWalkedRecordText(), nullptr);
  EXPECT_EQ(picture(), before);
  table->EndEnumeration();
}

// The column of the browse key takes the pending search value when the
// add-row placeholder becomes a row; without a key no column has it.
TEST_P(TableDataFile, ARowMadeFromThePlaceholderTakesThePendingSearchValueInTheKeysColumn) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  CTypedValue pending;
  pending.SetString(u"30");
  table->searchValue = pending;
  CTypedValue found;
  const int32_t expected = table->browseItem == u"Size" ? 1 : -1;
  EXPECT_EQ(table->nFindColumnOfSearchKey(&found), expected);
  if (expected >= 0) EXPECT_EQ(::TextOf(&found), u"30");
  EXPECT_TRUE(table->SeekSearchValue(nullptr));
  auto* memory = dynamic_cast<CTable*>(window_->pFindField(u"TABLE2"));
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(memory->nFindColumnOfSearchKey(nullptr), -1) << "filled by the program";
  table->addRowPlaceholder = 1;
  ASSERT_TRUE(table->bIsAddRowPlaceholder(kRecords));
  EXPECT_EQ(table->nCommitAddRowPlaceholder(kRecords), kRecords);
  EXPECT_EQ(table->rowBeingAdded, kRecords);
  EXPECT_EQ(TextOf(table, kRecords), expected >= 0 ? u"\t30" : u"\t");
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "nothing is written yet";
  table->searchValue = CTypedValue();
}

// An empty row added to a browsing table gets no record when it is left;
// one holding text does.
TEST_P(TableDataFile, AnAddedRowLeftEmptyWritesNoRecord) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const struct {
    const char16_t* typed;
    uintptr_t records;
  } cases[] = {{u"Fresh", kRecords + 1}, {u"", kRecords + 1}};
  for (const auto& c : cases) {
    const int32_t row = table->nGetRowCount();
    ASSERT_EQ(table->nAddEmptyRow(0), row);
    ASSERT_TRUE(table->bIsRowBeingAdded(row));
    ui::SetFocus(table->hWnd());
    ui::Key(kF2);
    ui::RunUntilIdle();
    ASSERT_EQ(table->editColumn, 0);
    ui::TypeText(c.typed);
    ui::Key(ui::VK_UP);
    ui::RunUntilIdle();
    CountAll(table);
    EXPECT_FALSE(bHasPendingError());
    EXPECT_EQ(Count(), c.records) << (c.typed[0] ? "a row holding text is written" : "no empty record");
  }
}

// The search index stands on the rows read from the file; filled again
// with a record that comes first in the key's order, the table finds the
// rows at their new places.
TEST_P(TableDataFile, ASearchAfterTheTableIsFilledAgainFindsTheRowsAtTheirNewPlaces) {
  CTable* table = Open(CListBox::kFillMemory);
  ASSERT_NE(table, nullptr);
  CTypedValue wanted;
  wanted.SetString(u"Note 3");
  for (int n = 0; n < 2; ++n) EXPECT_EQ(table->nFindInColumn(wanted, 0, CTable::kSearchAllowsIndex | 1, 0), 2);
  ASSERT_NE(table->searchIndex, nullptr);
  CTypedValue size, title;
  size.SetInt32(5);
  title.SetString(u"First");
  ASSERT_EQ(file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kSizeItem, enginefile::kWholeItem, Word(u""),
                        Word(&size)), 1u);
  ASSERT_EQ(file_.nCall(kOpSetItemValue, Word(u"Note"), enginefile::kTitleItem, enginefile::kWholeItem, Word(u""),
                        Word(&title)), 1u);
  ASSERT_EQ(file_.nCall(kOpAddRecord, Word(u"Note"), 0x80), 1u);
  TableDisplay(table);
  ASSERT_EQ(table->nGetRowCount(), kRecords + 1);
  const int32_t first = std::u16string(GetParam()).empty() ? kRecords : 0;
  ASSERT_EQ(TextOf(table, first), u"First\t5");
  const int32_t expected = first == 0 ? 3 : 2;
  for (int n = 0; n < 3; ++n) EXPECT_EQ(table->nFindInColumn(wanted, 0, CTable::kSearchAllowsIndex | 1, 0), expected);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(table->nFindInColumn(title, 0, CTable::kSearchAllowsIndex | 1, 0), first);
}

INSTANTIATE_TEST_SUITE_P(Orders, TableDataFile, ::testing::Values(u"", u"Size"),
                         [](const ::testing::TestParamInfo<const char16_t*>& info) {
                           return std::u16string(info.param).empty() ? std::string("RecordOrder")
                                                                     : std::string("SizeKey");
                         });

// The same file keeping null values: an empty cell whose editor takes an
// empty entry as null writes a null item, any other empty cell an empty one.
class TableDataFileWithNulls : public TableDataFile {
 protected:
  void SetUp() override {
    file_.nulls = true;
    TableDataFile::SetUp();
  }
  bool bTitleNullIn(int64_t record) {
    Record(record);
    IDatabaseItemFace* item = nullptr;
    EXPECT_EQ(file_.nCall(kOpGetItem, Word(u"Note"), Word(u"Title"), Word(&item)), 0u);
    if (!item) return false;
    CTypedValue state;
    EXPECT_EQ(item->pOperations->nReadProperty(item, &state, 1, kItemPropertyNull), 1u);
    item->pOperations->Release(item);
    int32_t truth = 0;
    state.nGetInt32(&truth);
    return truth != 0;
  }
};

TEST_P(TableDataFileWithNulls, AnEmptyCellWhoseEditorTakesEmptyAsNullWritesANullItem) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  auto* editor = dynamic_cast<CEdit*>(table->pGetColumn(0)->pCell());
  ASSERT_NE(editor, nullptr);
  const struct {
    bool nullWhenEmpty;
    std::u16string title;
    bool null;
  } cases[] = {{true, u"", true}, {true, u"Named", false}, {false, u"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nullWhenEmpty << " '" << std::string(c.title.begin(), c.title.end()) << "'");
    CTypedValue option;
    option.SetBoolean(c.nullWhenEmpty);
    editor->SetProperty266(&option);
    table->SetCurrentAndSelect(0);
    ASSERT_EQ(table->nModifyRowText(c.title + u"\t10", 0), 0);
    ASSERT_TRUE(table->WriteCurrentRow(0));
    EXPECT_FALSE(bHasPendingError());
    EXPECT_EQ(bTitleNullIn(1), c.null);
    EXPECT_EQ(Record(1), c.title + u"\t10");
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, TableDataFileWithNulls, ::testing::Values(u"", u"Size"),
                         [](const ::testing::TestParamInfo<const char16_t*>& info) {
                           return std::u16string(info.param).empty() ? std::string("RecordOrder")
                                                                     : std::string("SizeKey");
                         });

}  // namespace
