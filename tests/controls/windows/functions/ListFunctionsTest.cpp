// The language functions on the rows of list boxes and tables, called as
// the machine calls them, on a window opened from its description with a
// list box, a table and a plain field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/values/CTypedValue.h"
#include "common/binarystream/BinaryStream.h"
#include "controls/lists/imagelist/ImageListBox27.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "controls/windows/window/Window.h"
#include "platform/ui/Input.h"
#include "tests/controls/tables/TableFixture.h"
#include "tests/controls/windows/OpeningFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"

namespace {

using namespace windowfixtures;
using functioncalls::Argument;
using functioncalls::Caller;
using functioncalls::RowOf;

// Error raised when a value is given for a row of a list that keeps no values, such as a plain
// list box.
constexpr uint32_t kNotAValueList = 10126;
// Errors the calls are expected to leave in the caller. They are compared by number, so a right
// refusal for the wrong reason also fails.
constexpr uint32_t kNotAList = 10005, kNotATable = 10010, kNoSuchRow = 10015, kTableRowText = 10018,
                   kNoDataSource = 10039, kBrowsing = 10043, kEmptyList = 10060,
                   kNotServed = 10016, kBadOption = 10049, kNotLinked = 10050, kBadMode = 10042,
                   kNotAnInteger = 10054, kOutOfRange = 10055, kNotAField = 10063, kNotAListBox = 10153,
                   kNoSelectedRow = 10402, kBadMoveMode = 10403, kSeveralSelected = 10413;
// The top bit of the move mode. The cast is needed because integers are passed to the functions as
// signed 32-bit values, where this bit makes the number negative.
constexpr int32_t kSwap = int32_t(0x80000000);

// Describes one field of 100 by 60 with the part its kind needs. Nothing here checks that the part
// fits the kind; the caller must pair them.
Bytes KindRecord(uint32_t kind, const std::u16string& name, Bytes kindPart) {
  fixture::FieldRecordSpec spec;
  spec.kind = kind;
  // A list box's record carries its text pair description.
  if (kind == CListBox::kControlType) spec.appearance = fixture::DefaultAppearanceRecord(kind);
  spec.base.name = name;
  spec.base.width = 100, spec.base.height = 60;
  spec.kindPart = std::move(kindPart);
  return fixture::FieldRecord(spec);
}

// A list of kind 27: the list box's part, then its own part (no grid).
Bytes ImageListRecord(const std::u16string& name) {
  // Starts with the same part as a plain list box; the image list's own bytes must come after it.
  Bytes part = fixture::ListBoxPart({});
  IFieldWindowPart* made = nullptr;
  // A real control is made just to write its own part, so the bytes follow the class's current
  // format and need no second description here.
  nCreateObjectOfType(CImageListBox27::kControlType, &made);
  auto* images = static_cast<CImageListBox27*>(pFieldOfInterface(made));
  CBinaryStream own;
  images->bWriteImagePart(own);
  // The control is given back once it has written. The bytes stay in the stream, which is still
  // alive when they are added to the part.
  images->nReleaseReference();
  part.insert(part.end(), own.pData(), own.pData() + own.nSize());
  return KindRecord(CImageListBox27::kControlType, name, part);
}

// Opens one window with a plain field, two list boxes, a table and an image list, and keeps
// pointers to the first three lists. Tests change rows through Call with the language's row
// numbers, which start at 1, then check them through the controls, whose rows start at 0.
class ListFunctions : public WindowOpening {
 protected:
  void SetUp() override {
    WindowOpening::SetUp();
    fixture::WindowSpec spec = BasicWindow(7125);
    // A table is described as a list box first; its columns are added behind this part further
    // down.
    Bytes tablePart = fixture::ListBoxPart({});
    // The table's rows carry one cell per column: two static columns.
    fixture::TablePartSpec columns;
    // The cell is named after its column, so COL_Name holds COL_Name_CELL. The order here is the
    // order of the cells in a row's text.
    for (const std::u16string name : {u"COL_Name", u"COL_Quantity"}) {
      fixture::TableColumnSpec column;
      column.name = name;
      column.cellRecord = tabletest::StaticCell(name + u"_CELL");
      columns.columns.push_back({3, name, fixture::TableColumnRecord(column)});
    }
    const Bytes own = fixture::TablePart(columns);
    tablePart.insert(tablePart.end(), own.begin(), own.end());
    fixture::ListBoxPartSpec multiple;
    // Sets LSB_Many apart from LSB_Names: several of its rows can be selected at once, which
    // changes what the current row means.
    multiple.multipleSelection = 1;
    spec.fieldList = ListOf({FieldEntry(testkinds::kPlainKind, u"EDT_Name"),
                             KindRecord(CListBox::kControlType, u"LSB_Names", fixture::ListBoxPart({})),
                             KindRecord(CListBox::kControlType, u"LSB_Many", fixture::ListBoxPart(multiple)),
                             KindRecord(CTable::kControlType, u"TABLE_Items", tablePart),
                             ImageListRecord(u"ILB_Images")});
    window = Loaded(spec);
    ASSERT_TRUE(Open(window, false));
    // The calls give bare field names, so the window is made current before the first of them.
    pTheApplication()->SetCurrentWindow(window);
    list = dynamic_cast<CListBox*>(window->pFindField(u"LSB_Names"));
    many = dynamic_cast<CListBox*>(window->pFindField(u"LSB_Many"));
    table = dynamic_cast<CTable*>(window->pFindField(u"TABLE_Items"));
    // Stops here if a field is absent or of another class; the tests use these pointers without
    // checking them.
    ASSERT_TRUE(list && many && table);
  }
  // Element `element`'s syntax `syntax` from the list or the table topic.
  void Call(uint32_t element, uint32_t syntax, const std::vector<Argument>& arguments) {
    // Searches the tables of functions in turn and runs the first row with this element. A
    // function from a topic not listed here needs its table added.
    for (auto rows : {ListFieldFunctionRows(), TableFieldFunctionRows(), ListDisplayFunctionRows(),
                      ListOrderFunctionRows(), ListInteractionFunctionRows(), FieldReferenceFunctionRows(),
                      FieldCommandFunctionRows(), TableDisplayFunctionRows()})
      for (const ControlsFunctionRow& row : rows)
        if (row.element == element) return caller.Call(row, syntax, arguments);
    // Reached only when no table has the element. The caller then still holds the result of the
    // call before.
    ADD_FAILURE() << "no row for element " << element;
  }
  // Belongs to the latest call, so it must be read before the next one.
  int32_t Integer() const { return caller.Result().integer; }
  // Reads the control directly, without a language function, so a faulty function cannot hide its
  // own effect. A table's row comes back as its cells joined by tabs.
  static std::vector<std::u16string> Rows(CListBox* box) {
    std::vector<std::u16string> rows;
    for (int32_t row = 0; row < box->nGetRowCount(); ++row) rows.push_back(*box->pszGetRowText(row));
    return rows;
  }
  using Texts = std::vector<std::u16string>;
  CWindow* window = nullptr;
  CListBox* list = nullptr;
  CListBox* many = nullptr;
  CTable* table = nullptr;
  Caller caller;
};

// One list is taken through its whole life, each step working on the rows left by the one before.
// A step added in the middle shifts the row numbers of those that follow.
TEST_F(ListFunctions, RowsAreAddedInsertedModifiedSearchedSelectedAndDeleted) {
  // Both kinds of line end separate rows, so this one text gives three.
  Call(8, 1, {u"LSB_Names", u"a\r\nb\nc"});
  EXPECT_EQ(Integer(), 1);
  // A call without a text still adds a row, which takes the count from 3 to 4.
  Call(8, 0, {u"LSB_Names"});
  Call(23, 0, {u"LSB_Names"});
  EXPECT_EQ(Integer(), 4);
  EXPECT_EQ(Rows(list), (Texts{u"a", u"b", u"c", u""}));

  Call(132, 1, {u"LSB_Names", u"z", 1});  // row 1 and row 0 both insert first
  Call(132, 1, {u"LSB_Names", u"y", 0});
  Call(132, 0, {u"LSB_Names", u"end"});  // no current row: appended
  EXPECT_EQ(Rows(list), (Texts{u"y", u"z", u"a", u"b", u"c", u"", u"end"}));

  // Row 4 is "b" at this point. The insertion pushes it to row 5 and the selection goes with it,
  // so the change that follows turns "b" into "B".
  Call(16, 0, {u"LSB_Names", 4});
  Call(9, 0, {u"LSB_Names"});
  EXPECT_EQ(Integer(), 4);
  Call(132, 0, {u"LSB_Names", u"before b"});  // before the current row
  Call(14, 0, {u"LSB_Names", u"B"});           // the current row, moved on to 5
  EXPECT_EQ(Rows(list), (Texts{u"y", u"z", u"a", u"before b", u"B", u"c", u"", u"end"}));

  // Results are row numbers from 1, with -1 for nothing found. The rows searched are y, z, a,
  // before b, B, c, an empty one and end, so "b" matches "B" in row 5 and "bef" the start of row
  // 4.
  const struct {
    std::vector<Argument> arguments;
    uint32_t syntax;
    int32_t row;
  } searches[] = {
      {{u"LSB_Names", u"b"}, 0, 5},                 // whole text, letter case ignored
      {{u"LSB_Names", u"bef", false}, 1, 4},        // the start of a row
      {{u"LSB_Names", u"bef", true}, 1, -1},        // not the whole text
      {{u"LSB_Names", u"e", false, 8}, 2, 8},       // from the last row
      {{u"LSB_Names", u"missing"}, 0, -1},
  };
  for (const auto& search : searches) {
    Call(93, search.syntax, search.arguments);
    EXPECT_EQ(Integer(), search.row) << std::get<std::u16string>(search.arguments[1]).size();
  }

  // Deleting "y" moves the selected "B" from row 5 to row 4. The next call, given no row, must
  // still remove "B".
  Call(10, 1, {u"LSB_Names", 1});
  Call(10, 0, {u"LSB_Names"});  // the selected row
  EXPECT_EQ(Rows(list), (Texts{u"z", u"a", u"before b", u"c", u"", u"end"}));
  Call(15, 0, {u"LSB_Names"});
  EXPECT_EQ(list->nGetRowCount(), 0);
  EXPECT_EQ(caller.nErrorCode(), 0u);
}

// Selecting a row here adds to the selection. Rows chosen as 3 then 1 are listed as 1 then 3, by
// position and not by time.
TEST_F(ListFunctions, AMultipleSelectionAddsEachSelectedRowInOrder) {
  Call(8, 1, {u"LSB_Many", u"a\nb\nc\nd"});
  Call(16, 0, {u"LSB_Many", 3});
  Call(16, 0, {u"LSB_Many", 1});
  const int32_t expected[] = {1, 3, -1};
  // Ranks count from 1. Only two rows are selected, so rank 3 gives -1, and so does rank 0 below.
  for (int32_t rank = 1; rank <= 3; ++rank) {
    Call(9, 1, {u"LSB_Many", rank});
    EXPECT_EQ(Integer(), expected[rank - 1]) << rank;
  }
  Call(9, 1, {u"LSB_Many", 0});
  EXPECT_EQ(Integer(), -1);
  // Two functions that select the whole list when no row is given. The fourth selected row can be
  // row 4 only if the three rows above it are selected too.
  for (const uint32_t element : {25u, 16u}) {
    many->ClearSelectionMarks();
    Call(element, element == 16 ? 1 : 0, {u"LSB_Many"});
    Call(24, 0, {u"LSB_Many", 4});
    EXPECT_EQ(Integer(), 4) << element;
  }
  many->ClearSelectionMarks();
  Call(10, 0, {u"LSB_Many"});  // neither a selected nor a current row: nothing
  EXPECT_EQ(many->nGetRowCount(), 4);
  Call(16, 0, {u"LSB_Many", 4});
  Call(16, 0, {u"LSB_Many", 2});
  // Puts the caret on the first row, which is not selected. Rows 4 and 2 go and "a" stays, so the
  // deletion follows the selection and not the caret.
  many->SetCurrentRow(0);
  Call(10, 0, {u"LSB_Many"});  // the first selected row is the current one: every selected row
  EXPECT_EQ(Rows(many), (Texts{u"a", u"c"}));
}

// First means first in time: row 3 was selected before row 1, so row 3 is the one changed.
TEST_F(ListFunctions, TheCurrentRowOfAMultipleSelectionIsTheFirstRowSelected) {
  Call(8, 1, {u"LSB_Many", u"a\nb\nc\nd"});
  Call(16, 0, {u"LSB_Many", 3});
  Call(16, 0, {u"LSB_Many", 1});
  // Control rows start at 0, so the caret stands on row 4, a row that neither selection call
  // chose.
  many->SetCurrentRow(3);
  Call(14, 0, {u"LSB_Many", u"C"});  // the row of the first selection, not the caret's
  EXPECT_EQ(Rows(many), (Texts{u"a", u"b", u"C", u"d"}));
  // With no selection left, the same function falls back on the caret, and row 4 becomes "D".
  many->ClearSelectionMarks();
  Call(14, 0, {u"LSB_Many", u"D"});  // nothing selected: the caret row
  EXPECT_EQ(Rows(many), (Texts{u"a", u"b", u"C", u"D"}));
}

TEST_F(ListFunctions, WrongFieldsAndAbsentRowsRaiseTheirErrors) {
  Call(8, 1, {u"LSB_Names", u"a\nb\nc"});
  // LSB_Names has three rows, so 4 and 0 are both refused. A name that does not exist gives the
  // same error as a field of the wrong kind. A list without rows reports that it is empty,
  // whatever row is asked for.
  const struct {
    uint32_t element, syntax;
    std::vector<Argument> arguments;
    uint32_t error;
  } cases[] = {
      {8, 1, {u"EDT_Name", u"x"}, kNotAList},
      {8, 1, {u"LSB_None", u"x"}, kNotAList},
      {23, 0, {u"EDT_Name"}, kNotAList},
      {20, 1, {u"LSB_Names", u"x"}, kNotATable},
      {23, 1, {u"LSB_Names", 1}, kNotATable},
      {10, 1, {u"LSB_Names", 4}, kNoSuchRow},  // one past the last row
      {10, 1, {u"LSB_Names", 0}, kNoSuchRow},
      {16, 0, {u"LSB_Names", -2}, kNoSuchRow},
      {10, 1, {u"LSB_Many", 1}, kEmptyList},
      {14, 1, {u"TABLE_Items", u"x", 1}, kEmptyList},
      {10, 0, {u"LSB_Names"}, 0},  // no current row: nothing, silently
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.element << "/" << c.syntax << " " << c.error);
    Call(c.element, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error);
  }
  // None of the refused calls may have changed a row on the way to its error.
  EXPECT_EQ(Rows(list), (Texts{u"a", u"b", u"c"}));
  Call(10, 1, {u"LSB_Names", 3});  // the last row exists
  EXPECT_EQ(Rows(list), (Texts{u"a", u"b"}));

  // Needs a row first: on the empty table above, the same change ended with the error for an empty
  // list and did not get as far as the one for its text.
  Call(20, 1, {u"TABLE_Items", u"x\ty"});
  Call(14, 1, {u"TABLE_Items", u"z", 1});
  EXPECT_EQ(caller.nErrorCode(), kTableRowText);
}

TEST_F(ListFunctions, AListThatBrowsesADataFileRefusesEveryChangeOfItsRows) {
  Call(8, 1, {u"LSB_Names", u"a\nb"});
  // Only the mode changes; the two rows stay. The refusals therefore depend on the mode and not on
  // a file being open.
  list->fillMode = CListBox::kFillBrowse;
  const struct {
    uint32_t element, syntax;
    std::vector<Argument> arguments;
  } cases[] = {
      {8, 1, {u"LSB_Names", u"x"}},          {132, 1, {u"LSB_Names", u"x", 1}}, {10, 1, {u"LSB_Names", 1}},
      {15, 0, {u"LSB_Names"}},               {197, 0, {u"LSB_Names", u"Note"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    Call(c.element, c.syntax, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), kBrowsing);
    // The message must name the field, which tells the user which list refused.
    EXPECT_NE(caller.Message().find(u"LSB_Names"), std::u16string::npos);
  }
  // Back to the mode the program may change before the rows are compared.
  list->fillMode = CListBox::kFillByProgram;
  EXPECT_EQ(Rows(list), (Texts{u"a", u"b"}));
}

TEST_F(ListFunctions, FillingFromADataFileWithoutASourceReportsTheListsError) {
  // This fixture installs no data source, so the call gets past the checks on the field and fails
  // on the missing source.
  Call(197, 1, {u"LSB_Names", u"Note", u"Size"});
  EXPECT_EQ(caller.nErrorCode(), kNoDataSource);
}

// Follows one table through additions, insertions and deletions. The current row moves when rows
// are put before it, so the steps depend on their order.
TEST_F(ListFunctions, TableRowsAreAddedInsertedCountedSelectedAndDeleted) {
  Call(20, 1, {u"TABLE_Items", u"a\t1"});
  EXPECT_EQ(Integer(), 1);
  Call(24, 1, {u"TABLE_Items", 1});
  EXPECT_EQ(Integer(), 1) << "the first row is selected";
  Call(20, 0, {u"TABLE_Items"});
  Call(144, 2, {u"TABLE_Items", u"b\t2", 1});
  // The first row added was selected and has moved to row 2. Once it is unselected there is no
  // current row, and the next insertion goes to the end.
  Call(26, 1, {u"TABLE_Items", 2});
  Call(144, 1, {u"TABLE_Items", u"c\t3"});  // no current row: appended
  EXPECT_EQ(Rows(table), (Texts{u"b\t2", u"a\t1", u"\t", u"c\t3"}));
  // Kind 1 gives the 4 rows and kind 2 gives 2, the number of columns. Any other kind tried gives
  // -1.
  const int32_t counts[][2] = {{1, 4}, {2, 2}, {9, -1}, {0, -1}};
  for (const auto& [kind, count] : counts) {
    Call(23, 1, {u"TABLE_Items", kind});
    EXPECT_EQ(Integer(), count) << kind;
  }

  // Selects "a". The insertion below puts "d" before it, so "a" is in row 3 when the call without
  // a row deletes it; deleting row 1 then removes "b".
  Call(25, 1, {u"TABLE_Items", 2});
  Call(24, 1, {u"TABLE_Items", 1});
  EXPECT_EQ(Integer(), 2);
  Call(144, 1, {u"TABLE_Items", u"d\t4"});  // before the current row
  Call(7, 0, {u"TABLE_Items"});             // the current, selected row
  Call(7, 1, {u"TABLE_Items", 1});
  EXPECT_EQ(Rows(table), (Texts{u"d\t4", u"\t", u"c\t3"}));
  // Three rows are left, so 4 is one too many.
  Call(7, 1, {u"TABLE_Items", 4});
  EXPECT_EQ(caller.nErrorCode(), kNoSuchRow);
  Call(24, 1, {u"LSB_Names", 1});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
  // A refused call gives 0, not the -1 that stands for no selected row.
  EXPECT_EQ(Integer(), 0);
}

// A row inserted into a table by the list function is the table's own
// insertion: its text is cut into the table's cells, and a table kept
// sorted puts it in its sorted place.
TEST_F(ListFunctions, ARowInsertedIntoATableTakesItsCellsAndItsSortedPlace) {
  Call(20, 1, {u"TABLE_Items", u"c\t3"});
  Call(20, 1, {u"TABLE_Items", u"a\t1"});
  // The text has three parts but the table two columns, so the third part is dropped.
  Call(132, 1, {u"TABLE_Items", u"x\ty\tz", 1});
  EXPECT_EQ(Integer(), 1);
  EXPECT_EQ(Rows(table), (Texts{u"x\ty", u"c\t3", u"a\t1"})) << "two columns, two cells";
  // Sorts by the first column, upwards, and keeps the table sorted. Row 1 is asked for next, yet
  // "b" lands in row 2, between "a" and "c".
  table->SortRows({{0, true}}, CTable::kSortSaves);
  Call(132, 1, {u"TABLE_Items", u"b\t2", 1});
  EXPECT_EQ(Rows(table), (Texts{u"a\t1", u"b\t2", u"c\t3", u"x\ty"}));
  Call(132, 1, {u"LSB_Names", u"a\tb", 1});
  EXPECT_EQ(Rows(list), (Texts{u"a\tb"})) << "a list box keeps the text as it is";
}

// The index asked for the focused field is the focused table's selected
// row; a table without a selected row gives 0.
TEST_F(ListFunctions, TheFocusedIndexOfATableIsItsSelectedRow) {
  // The first row added is selected by itself, so each case below selects its row before it asks.
  for (const char16_t* row : {u"a\t1", u"b\t2", u"c\t3"}) Call(20, 1, {u"TABLE_Items", row});
  // The function takes no field name and finds the field by the system focus, so the table must
  // have it.
  platform::ui::SetFocus(table->hWnd());
  // Row 1 comes last, so the answer has to follow the selection down as well as up, and the table
  // is left with row 1 selected.
  const struct {
    int32_t selected, index;
  } cases[] = {{2, 2}, {3, 3}, {1, 1}};
  for (const auto& c : cases) {
    Call(25, 1, {u"TABLE_Items", c.selected});
    Call(178, 0, {});
    EXPECT_EQ(Integer(), c.index) << c.selected;
  }
  // The control's row 0 is row 1 of the language, the one the last case selected.
  table->UnselectRow(0);
  Call(178, 0, {});
  EXPECT_EQ(Integer(), 0) << "no row selected";
}

// A list's elements are its rows; a table's columns are elements of the
// window that exist and lie in their table.
TEST_F(ListFunctions, AListCountsItsRowsAsElementsAndAColumnExistsInItsTable) {
  Call(8, 1, {u"LSB_Names", u"a\nb\nc"});
  for (const char16_t* row : {u"a\t1", u"b\t2"}) Call(20, 1, {u"TABLE_Items", row});
  // The count is of rows for lists and tables. The plain field counts as one element and a missing
  // name as none, without telling it from an empty list.
  const struct {
    const char16_t* name;
    int32_t count;
  } counts[] = {{u"LSB_Names", 3}, {u"TABLE_Items", 2}, {u"LSB_Many", 0}, {u"EDT_Name", 1}, {u"Missing", 0}};
  for (const auto& c : counts) {
    Call(176, 0, {c.name});
    EXPECT_EQ(Integer(), c.count) << testing::PrintToString(std::u16string(c.name));
  }
  // Columns are no fields of the window's own list, yet they must be found by name just as the
  // table is.
  const struct {
    const char16_t* name;
    int32_t exists;
  } names[] = {{u"COL_Quantity", 1}, {u"TABLE_Items", 1}, {u"COL_Missing", 0}};
  for (const auto& c : names) {
    Call(129, 0, {c.name});
    EXPECT_EQ(Integer(), c.exists) << testing::PrintToString(std::u16string(c.name));
  }
  // A column answers with the name of its table, not of the window.
  Call(122, 0, {u"COL_Name"});
  EXPECT_EQ(caller.Result().text, u"TABLE_Items");
  Call(122, 0, {u"Missing"});
  EXPECT_EQ(caller.nErrorCode(), 0u) << "a name of nothing has no container, and no error";
  EXPECT_EQ(caller.Result().text, u"");
}

// A static column's cell has no system window for its window to be told
// of later: it is given the focus at once, and no request stays pending.
TEST_F(ListFunctions, AFocusAskedForLaterOnAStaticColumnIsGivenAtOnce) {
  // The column is looked up among the window's named elements, and the cell is then taken from it.
  CField* cell = dynamic_cast<CTableColumn*>(window->pFindByName(u"COL_Name", 4))->pCell();
  // The premise of the test: a cell with a system window of its own would take the other path.
  ASSERT_EQ(cell->hWnd(), 0u);
  Call(127, 0, {u"COL_Name"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  // A request left pending would wait for a message that this cell cannot receive.
  EXPECT_FALSE(bHasPendingFocusRequest());
}

TEST_F(ListFunctions, OnlyALinkedListIsDisplayedAgainByAnOptionOfTheLanguage) {
  Call(8, 1, {u"LSB_Names", u"a\nb\nc\nd\ne\nf\ng\nh"});
  // The list is still filled by the program, so the call is refused before any option is looked
  // at.
  Call(114, 0, {u"LSB_Names"});
  EXPECT_EQ(caller.nErrorCode(), kNotLinked);
  // Gets past that refusal without a data file, so the options themselves can be tested.
  list->fillMode = CListBox::kFillMemory;  // its rows stay
  // An option with an unknown ending is refused like one that is unknown altogether. The word
  // "reexecute" is recognised but gives another error, for an option that is not served. The plain
  // field fails on its kind, whatever the option.
  const struct {
    std::vector<Argument> arguments;
    uint32_t error;
  } options[] = {
      {{u"LSB_Names", u"Unknown"}, kBadOption},
      {{u"LSB_Names", u"SansMajCbUnknown"}, kBadOption},
      {{u"LSB_Names", u"reexecute"}, kNotServed},
      {{u"EDT_Name", u"I"}, kNotAList},
  };
  for (const auto& option : options) {
    Call(114, 1, option.arguments);
    EXPECT_EQ(caller.nErrorCode(), option.error) << std::get<std::u16string>(option.arguments[1]).size();
  }
  Call(114, 2, {u"LSB_Names", 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  // Row 3 of the language is row 2 of the control, and it becomes the first row shown.
  EXPECT_EQ(list->nFirstVisibleRow(), 2);
  Call(114, 2, {u"LSB_Names", 9});  // one past the last row
  EXPECT_EQ(caller.nErrorCode(), kNoSuchRow);
  // The refused row must not scroll the list: it still starts where the valid call left it.
  EXPECT_EQ(list->nFirstVisibleRow(), 2);
  list->fillMode = CListBox::kFillByProgram;
}

// Displayed again by the program, a table it fills runs the display
// event of each of its rows again when it paints them.
TEST_F(ListFunctions, DisplayingAProgramFilledTableAgainMarksEachRowForItsDisplayEvent) {
  Call(144, 1, {u"TABLE_Items", u"a\t1"});
  Call(144, 1, {u"TABLE_Items", u"b\t2"});
  ASSERT_EQ(table->nGetRowCount(), 2);
  // Clears the marks left by the two insertions, and those of the positions just before and just
  // after the rows, so that each mark found later comes from the call tested.
  for (int32_t row = -1; row <= 2; ++row) table->SetRefreshMark(row, false);
  EXPECT_FALSE(table->bRowDisplayPending(0));
  Call(27, 1, {u"TABLE_Items"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  // Rows 0 and 1 are marked. The positions -1 and 2 lie outside the table and must stay unmarked.
  const struct {
    int32_t row;
    bool marked;
  } rows[] = {{-1, false}, {0, true}, {1, true}, {2, false}};
  for (const auto& row : rows) {
    EXPECT_EQ(table->bNeedsRefresh(row.row), row.marked) << row.row;
    EXPECT_EQ(table->bRowDisplayPending(row.row), row.marked) << row.row;
  }
  // Clears a single row, to show that the marks are kept per row and not once for the table.
  table->SetRefreshMark(1, false);
  EXPECT_FALSE(table->bNeedsRefresh(1));
  EXPECT_TRUE(table->bNeedsRefresh(0)) << "only the row given loses its mark";
}

// A page move lands where the list's own page key would take its current
// row: the last row of the page, not one beyond it.
TEST_F(ListFunctions, APageMoveOfARowFollowsTheListsPageRule) {
  // Twenty rows, enough for the list to go past its first page at this height; the assertions
  // below check that.
  Call(8, 1, {u"LSB_Names", u"a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\nn\no\np\nq\nr\ns\nt"});
  const int32_t page = list->nGetPageRowCount();
  // With a page of one row the move would lead nowhere, and without rows beyond the page a landing
  // one row too far would not show.
  ASSERT_GT(page, 1);
  ASSERT_LT(page + 1, list->nGetRowCount());
  ASSERT_TRUE(list->bIsRowFullyVisible(page - 1));
  // On a page of 5 rows, for example, row 1 would go to row 5, which is row 4 of the control.
  Call(357, 2, {u"LSB_Names", 1, u"tdPageSuivante"});
  EXPECT_EQ(Integer(), page) << "row 1 goes to the page's last row";
  EXPECT_EQ(Rows(list)[size_t(page - 1)], u"a");
  // The way back starts at the row where the first move ended and must bring "a" to the top again.
  Call(357, 2, {u"LSB_Names", page, u"tdPagePrecedente"});
  EXPECT_EQ(Integer(), 1);
  EXPECT_EQ(Rows(list)[0], u"a");
}

// The cases follow each other on the rows a, b, c, d.
TEST_F(ListFunctions, AListRowMovesOrSwapsOnlyBetweenRowsThatExist) {
  Call(8, 1, {u"LSB_Names", u"a\nb\nc\nd"});
  // Moving 1 to 3 gives b, c, a, d; swapping 4 and 1 then gives d, c, a, b. An extra bit beside
  // the swap bit does not prevent a swap, but mode 5 is refused. Row -1 stands for the selected
  // row and fails when there is none, while 0 and -3 are out of range. Row 5 has its own error, as
  // it is just past the last row. Each refusal gives 0 and leaves the order alone.
  const struct {
    uint32_t syntax;
    std::vector<Argument> arguments;
    int32_t result;
    uint32_t error;
    Texts rows;
  } cases[] = {
      {0, {u"LSB_Names", 1, 3}, 3, 0, {u"b", u"c", u"a", u"d"}},
      {1, {u"LSB_Names", 4, 1, kSwap}, 1, 0, {u"d", u"c", u"a", u"b"}},
      {1, {u"LSB_Names", 2, 4, kSwap | 0x10000}, 4, 0, {u"d", u"b", u"a", u"c"}},
      {0, {u"LSB_Names", 3, 3}, 3, 0, {u"d", u"b", u"a", u"c"}},
      {2, {u"LSB_Names", 1, u"tdDernier"}, 4, 0, {u"b", u"a", u"c", u"d"}},
      {3, {u"LSB_Names", 2, u"tdPremier", kSwap}, 1, 0, {u"a", u"b", u"c", u"d"}},
      {0, {u"LSB_Names", 1, 0}, 0, kOutOfRange, {u"a", u"b", u"c", u"d"}},
      {0, {u"LSB_Names", -3, 1}, 0, kOutOfRange, {u"a", u"b", u"c", u"d"}},
      {0, {u"LSB_Names", 1, 5}, 0, kNoSuchRow, {u"a", u"b", u"c", u"d"}},
      {1, {u"LSB_Names", 1, 2, 5}, 0, kBadMoveMode, {u"a", u"b", u"c", u"d"}},
      {0, {u"LSB_Names", -1, 2}, 0, kNoSelectedRow, {u"a", u"b", u"c", u"d"}},
      {0, {u"EDT_Name", 1, 2}, 0, kNotAList, {u"a", u"b", u"c", u"d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "case with result " << c.result << ", error " << c.error);
    Call(357, c.syntax, c.arguments);
    EXPECT_EQ(Integer(), c.result);
    EXPECT_EQ(caller.nErrorCode(), c.error);
    EXPECT_EQ(Rows(list), c.rows);
  }
  // Now -1 has a row to stand for: "b" leaves row 2 and goes to the end.
  Call(16, 0, {u"LSB_Names", 2});
  Call(357, 0, {u"LSB_Names", -1, 4});  // the selected row
  EXPECT_EQ(Integer(), 4);
  EXPECT_EQ(Rows(list), (Texts{u"a", u"c", u"d", u"b"}));
  Call(8, 1, {u"LSB_Many", u"a\nb"});
  // In a list that allows several selected rows, -1 is refused even though none has been selected
  // yet.
  Call(357, 0, {u"LSB_Many", -1, 2});
  EXPECT_EQ(caller.nErrorCode(), kSeveralSelected);
  list->fillMode = CListBox::kFillBrowse;
  Call(357, 0, {u"LSB_Names", 1, 2});
  EXPECT_EQ(caller.nErrorCode(), kBrowsing);
  list->fillMode = CListBox::kFillByProgram;
}

// Rows after the first one travel as typed values, so their type has to be checked when the call
// runs.
TEST_F(ListFunctions, FurtherRowsAreSelectedAndUnselectedWithTheRowGiven) {
  Call(8, 1, {u"LSB_Many", u"a\nb\nc\nd"});
  CTypedValue two, three, text;
  two.SetInt32(2), three.SetInt32(3), text.SetString(u"3");
  // Selects rows 1, 2 and 3 in one call. The next call takes 2 and 3 away, which leaves row 1, row
  // 0 of the control.
  Call(16, 3, {u"LSB_Many", 1, &two, &three});
  EXPECT_EQ(many->SelectedRows().size(), 3u);
  Call(17, 1, {u"LSB_Many", 2, &three});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  ASSERT_EQ(many->SelectedRows().size(), 1u);
  EXPECT_TRUE(many->bIsRowSelected(0));
  // The text "3" is refused although it spells a valid row: the value must be an integer, and the
  // message quotes the one at fault.
  Call(16, 2, {u"LSB_Many", 4, &text});
  EXPECT_EQ(caller.nErrorCode(), kNotAnInteger);
  EXPECT_NE(caller.Message().find(u"3"), std::u16string::npos);
  // The table has no rows, so its emptiness is reported first. The list box in the next call has
  // rows but is no table.
  Call(26, 0, {u"TABLE_Items", 1});
  EXPECT_EQ(caller.nErrorCode(), kEmptyList);
  Call(26, 0, {u"LSB_Many", 1});
  EXPECT_EQ(caller.nErrorCode(), kNotATable);
}

TEST_F(ListFunctions, AListIsSortedBothWaysAndItsSearchOptionGivesThePreviousOne) {
  Call(8, 1, {u"LSB_Names", u"b\nc\na"});
  // Without a direction the sort goes upwards; 0 asks for the opposite.
  Call(329, 0, {u"LSB_Names"});
  EXPECT_EQ(Rows(list), (Texts{u"a", u"b", u"c"}));
  Call(329, 1, {u"LSB_Names", 0});
  EXPECT_EQ(Rows(list), (Texts{u"c", u"b", u"a"}));
  list->fillMode = CListBox::kFillBrowse;
  Call(329, 1, {u"LSB_Names", 1});
  EXPECT_EQ(caller.nErrorCode(), kBrowsing);
  list->fillMode = CListBox::kFillByProgram;
  // The upward sort asked for while browsing must have left the downward order in place.
  EXPECT_EQ(Rows(list), (Texts{u"c", u"b", u"a"}));

  // The function sets the option and returns the one before it: 1 from the start, then 0. A call
  // without a value switches it on again.
  Call(131, 1, {u"LSB_Names", 0});
  EXPECT_EQ(Integer(), 1);
  Call(131, 0, {u"LSB_Names"});
  EXPECT_EQ(Integer(), 0);
  EXPECT_EQ(list->searchOption, 1);
  Call(131, 0, {u"EDT_Name"});
  EXPECT_EQ(caller.nErrorCode(), kNotAList);
}

TEST_F(ListFunctions, TheRowUnderAPointIsAskedOfAListBoxOnly) {
  Call(8, 1, {u"LSB_Names", u"a\nb"});
  const int32_t height = list->nGetRowHeight();
  // One pixel below the first row's height lies in the second row, hence 2. Five heights down is
  // past both rows and gives -1.
  Call(236, 0, {u"LSB_Names", 1, 5, height + 1});
  EXPECT_EQ(Integer(), 2);
  Call(236, 0, {u"LSB_Names", 1, 5, 5 * height});
  EXPECT_EQ(Integer(), -1);
  // A mode the function does not know. Besides the error, the result is still a variant that holds
  // a text, so the program gets a value of a settled type.
  Call(236, 0, {u"LSB_Names", 2, 5, 1});
  EXPECT_EQ(caller.nErrorCode(), kBadMode);
  EXPECT_EQ(caller.Result().type, uint32_t(kTypeVariant));
  EXPECT_EQ(caller.Result().value.nLowType(), kTypeString);
  Call(236, 0, {u"TABLE_Items", 1, 5, 1});
  EXPECT_EQ(caller.nErrorCode(), kNotAListBox);
}

// A list of kind 27 is a list box to the functions that sort its rows,
// find the row under a point, switch its search option and move a row.
TEST_F(ListFunctions, AnImageListIsSortedAskedForTheRowAtAPointAndMovesItsRows) {
  // The cast succeeds because the class derives from the list box. The check of the kind then
  // makes sure that the window really made an image list.
  auto* images = dynamic_cast<CListBox*>(window->pFindField(u"ILB_Images"));
  ASSERT_NE(images, nullptr);
  ASSERT_EQ(images->nGetControlType(), CImageListBox27::kControlType);
  Call(8, 1, {u"ILB_Images", u"b\nc\na"});
  Call(329, 0, {u"ILB_Images"});
  EXPECT_EQ(Rows(images), (Texts{u"a", u"b", u"c"}));
  // A point one pixel from the top, which the first row covers whatever its height.
  Call(236, 0, {u"ILB_Images", 1, 5, 1});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(caller.Result().value.nLowType(), kTypeInt32);
  EXPECT_EQ(Integer(), 1) << "the first row lies under the point";
  // The previous state is returned, so 1 is the answer to switching it off; the control's own
  // option shows the new state.
  Call(131, 1, {u"ILB_Images", false});
  EXPECT_EQ(Integer(), 1) << "the option was on";
  EXPECT_EQ(images->searchOption, 0);
  // Works on the sorted rows a, b, c: "a" goes from row 1 to row 3.
  Call(357, 0, {u"ILB_Images", 1, 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Integer(), 3);
  EXPECT_EQ(Rows(images), (Texts{u"b", u"c", u"a"}));
}

// An image list keeps a value beside each row the program gives one: it
// is added, inserted and changed with its value; a plain list box keeps
// none (10126).
TEST_F(ListFunctions, AnImageListRowIsAddedInsertedAndChangedWithTheValueItKeeps) {
  auto* images = dynamic_cast<CListBox*>(window->pFindField(u"ILB_Images"));
  ASSERT_NE(images, nullptr);
  CTypedValue kept;
  kept.SetString(u"7");
  // Pears is added with 7. Apples is inserted before it with 12, and Pears, now row 2, becomes
  // Plums with 140.
  Call(8, 2, {u"ILB_Images", u"Pears", &kept});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Integer(), 1);
  kept.SetString(u"12");
  Call(132, 3, {u"ILB_Images", u"Apples", &kept, 1});
  // The same object is filled again for each call. Apples still has 12 at the end, so a row keeps
  // its own copy of the value.
  kept.SetString(u"140");
  Call(14, 3, {u"ILB_Images", u"Plums", &kept, 2});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  const struct {
    const char16_t *shown, *value;
  } rows[] = {{u"Apples", u"12"}, {u"Plums", u"140"}};
  ASSERT_EQ(images->nGetRowCount(), 2);
  for (int32_t row = 0; row < 2; ++row) {
    std::u16string shown;
    images->GetRowDisplayText(row, shown);
    EXPECT_EQ(shown, rows[row].shown);
    CTypedValue value;
    // Text and value are read separately, since only the text is shown.
    images->GetRowValue(row, &value, false, 0);
    EXPECT_EQ(CTableColumn::TextOf(value), rows[row].value) << row;
  }
  Call(8, 2, {u"LSB_Names", u"x", &kept});
  EXPECT_EQ(caller.nErrorCode(), kNotAValueList);
  // The refusal comes before anything is added: the list box has no row without its value either.
  EXPECT_EQ(list->nGetRowCount(), 0);
  // The mode is checked for calls with a value too, so a browsing image list refuses this row like
  // any other change.
  images->fillMode = CListBox::kFillBrowse;
  Call(8, 2, {u"ILB_Images", u"x", &kept});
  EXPECT_EQ(caller.nErrorCode(), kBrowsing);
  images->fillMode = CListBox::kFillByProgram;
}

TEST_F(ListFunctions, AListBoxIsFilledFromASourceOnlyWhenTheProgramFillsIt) {
  // The same call on LSB_Names ends differently by mode: filled by the program it gets as far as
  // the missing source, filled from memory it is refused at once. The plain field gets the table's
  // error, not the list's.
  const struct {
    std::vector<Argument> arguments;
    int32_t fillMode;
    uint32_t error;
  } cases[] = {
      {{u"LSB_Names", u"CUSTOMER"}, CListBox::kFillByProgram, kNoDataSource},
      {{u"LSB_Names", u"CUSTOMER"}, CListBox::kFillMemory, kBrowsing},
      {{u"TABLE_Items", u"CUSTOMER"}, CListBox::kFillByProgram, kNoDataSource},  // the table binds itself
      {{u"EDT_Name", u"CUSTOMER"}, CListBox::kFillByProgram, kNotATable},
  };
  for (const auto& c : cases) {
    // The mode is set on LSB_Names even when a case names another field, so it matters only to the
    // first two.
    list->fillMode = c.fillMode;
    Call(172, 0, c.arguments);
    EXPECT_EQ(caller.nErrorCode(), c.error) << c.fillMode;
  }
  list->fillMode = CListBox::kFillByProgram;
}

TEST_F(ListFunctions, TheWindowOfAFieldOrOfAPartItHas) {
  // Part 0 is the field itself, and its handle must be the one the control reports.
  Call(30, 1, {u"LSB_Names", 0});
  EXPECT_NE(caller.Result().handle, 0u);
  EXPECT_EQ(caller.Result().handle, uintptr_t(list->hWnd()));
  // Parts this list box does not have give a handle of 0.
  for (const int32_t part : {1, 2, 3, 5}) {
    Call(30, 1, {u"LSB_Names", part});
    EXPECT_EQ(caller.Result().handle, 0u) << part;
  }
  // An unknown field raises an error, which sets it apart from a missing part.
  Call(30, 1, {u"LSB_None", 0});
  EXPECT_EQ(caller.nErrorCode(), kNotAField);
}

// The list box serves the actions of its own menu; a table's action is
// left alone, a number that is no action refused.
TEST_F(ListFunctions, APredefinedActionIsRunByTheFieldThatServesIt) {
  Call(8, 1, {u"LSB_Names", u"b\nc\na"});
  // This action ends without an error and leaves the rows in the order they were added.
  Call(259, 0, {u"LSB_Names", 31904});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(Rows(list), (Texts{u"b", u"c", u"a"}));
  // The list box serves this one: its rows are sorted upwards.
  Call(259, 0, {u"LSB_Names", 32020});
  EXPECT_EQ(Rows(list), (Texts{u"a", u"b", u"c"}));
  Call(259, 0, {u"LSB_Names", 12345});
  EXPECT_EQ(caller.nErrorCode(), kBadMode);
  // A valid action number does not help when the field does not exist; the error is then about the
  // field.
  Call(259, 0, {u"LSB_None", 32020});
  EXPECT_EQ(caller.nErrorCode(), kNotAField);
}

}  // namespace
