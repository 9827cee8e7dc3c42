// A window's table whose two edit columns show the items "Title" and
// "Size" of the data file "Note" of the database engine (kp200nd.so,
// loaded as component 7 by the machine's component manager): its rows are
// the file's records, scrolling reads further records, a tap moves the
// file's current record, and a row whose cell was edited is written back
// to its record when it is left.
#include <gtest/gtest.h>

#include "common/component/DatabaseContextFace.h"
#include "common/errors/CXError.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ScrollBars.h"
#include "tests/controls/lists/EngineDataFile.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;
using enginefile::Number;
using enginefile::Title;
using enginefile::Word;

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
Bytes BoundTableRecord(const std::u16string& key) {
  fixture::TablePartSpec part;
  part.selectionMode = 4;
  part.addRow = 0;
  part.columns = {BoundColumn(u"TITRE", u"Title", 90), BoundColumn(u"TAILLE", u"Note.Size", 60)};
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.base.name = u"TABLE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 180, record.base.height = 17 + 2 * 16;
  fixture::ListBoxPartSpec list;
  list.notBound = 0;
  list.fillMode = CListBox::kFillBrowse;
  list.file = u"Note";
  list.browseItem = key;
  record.kindPart = fixture::ListBoxPart(list);
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  return fixture::FieldRecord(record);
}

class TableDataFile : public TableWindow, public ::testing::WithParamInterface<const char16_t*> {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    file_.Start(kRecords);
    ASSERT_NE(file_.context, nullptr);
    pTheApplication()->SetDefaultDataSource(file_.context);
  }
  void TearDown() override {
    pTheApplication()->SetDefaultDataSource(nullptr);
    TableWindow::TearDown();
    file_.Stop();
  }
  CTable* Open() {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({BoundTableRecord(GetParam()), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* window = Loaded(spec);
    if (!window || !Open(window, false)) return nullptr;
    ui::RunUntilIdle();
    return dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
  }
  using TableWindow::Open;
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
  uintptr_t Count() {
    uint32_t words[2] = {};
    file_.nCall(kOpGetRecordCount, Word(words), Word(u"Note"));
    return words[0];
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

  enginefile::EngineDataFile file_;
};

TEST_P(TableDataFile, RowsShowTheRecordsItemsAndScrollingReadsFurtherRecords) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->Content().bBound());
  EXPECT_LT(table->Content().nCachedRows(), kRecords) << "only the rows the height shows are read: "
                                                      << table->nVisibleRows();
  for (int32_t row = 0; row < 3; ++row) EXPECT_EQ(TextOf(table, row), Row(row + 1)) << row;
  EXPECT_EQ(table->CellText(0, 2), u"Note 3");
  EXPECT_EQ(table->CellText(1, 2), u"30");
  ui::SendMessage(table->hWnd(), ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nGetRowCount(), kRecords);
  EXPECT_EQ(TextOf(table, kRecords - 1), Row(kRecords)) << "the last record read on reaching it";
  EXPECT_EQ(TextOf(table, kRecords - 2), Row(kRecords - 1));
}

TEST_P(TableDataFile, ATapOnARowMakesItsRecordTheFilesCurrentRecord) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  const auto tap = [&](int32_t row) {
    ui::Tap(CellCentre(table, row, 1));
    ui::RunUntilIdle();
    EXPECT_EQ(table->nGetCurrentRow(), row);
    EXPECT_EQ(file_.CurrentRecord(), row + 1) << row;
  };
  tap(1);
  tap(0);
  ui::SendMessage(table->hWnd(), ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  ui::RunUntilIdle();
  const int32_t first = table->nFirstVisibleRow();
  ASSERT_GE(first, 2) << "scrolled past the first rows";
  tap(first);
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
  EXPECT_EQ(table->nGetCurrentRow(), 2) << "the row was left";
  EXPECT_EQ(table->rowModified, 0);
  EXPECT_FALSE(bHasPendingError());
  EXPECT_EQ(Record(2), u"Renamed\t25") << "both cells reached the record";
  EXPECT_EQ(TextOf(table, 1), u"Renamed\t25") << "the row is read again from its record";
  for (int64_t n : {1, 3, 4, 5}) EXPECT_EQ(Record(n), Row(n)) << "no other record changed: " << n;
  EXPECT_EQ(Count(), uintptr_t(kRecords)) << "modified, not added";
}

TEST_P(TableDataFile, ARowLeftUnchangedWritesNothing) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  EditTitleOfRow1(table, u"Note 2");
  ui::Key(ui::VK_DOWN);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nGetCurrentRow(), 2);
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
  EXPECT_EQ(table->nGetCurrentRow(), 1) << "the row is not left";
  EXPECT_EQ(table->editing, 1);
  EXPECT_EQ(table->rowModified, 1);
  EXPECT_EQ(table->CellText(0, 1), u"Lost?") << "the edit stays in the row";
  EXPECT_EQ(Count(), uintptr_t(kRecords - 1)) << "nothing was added";
  CXError* pending = pTakePendingError();
  if (pending) pending->Release();
}

INSTANTIATE_TEST_SUITE_P(Orders, TableDataFile, ::testing::Values(u"", u"Size"),
                         [](const ::testing::TestParamInfo<const char16_t*>& info) {
                           return std::u16string(info.param).empty() ? std::string("RecordOrder")
                                                                     : std::string("SizeKey");
                         });

}  // namespace
