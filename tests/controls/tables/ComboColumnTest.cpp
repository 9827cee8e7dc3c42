// A table whose second column edits its cells with a combo box: the second
// tap on a selected row's cell edits it, and a tap on the cell's drop
// button opens the combo's list at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "controls/lists/combo/ComboBox.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/tables/table/Table.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Paint.h"
#include "platform/gdi/Surface.h"
#include "platform/gdi/Text.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/controls/windows/functions/FunctionCallFixture.h"
#include "tools/fixturekit/ComboDescriptionWriter.h"
#include "tools/fixturekit/StandardPartsWriter.h"

namespace {

using namespace tablewindow;

Bytes ComboCellRecord(int32_t editable) {
  fixture::ListBoxPartSpec listPart;
  listPart.initialRows = u"Paris\r\nLyon\r\nNantes";
  fixture::FieldRecordSpec list;
  list.kind = CListBox::kControlType;
  list.appearance = fixture::DefaultAppearanceRecord(list.kind);
  list.base.name = u"VILLE_CELL_LIST";
  list.kindPart = fixture::ListBoxPart(listPart);
  fixture::ComboPartSpec combo;
  combo.listRecord = fixture::FieldRecord(list);
  combo.editable = editable;
  fixture::FieldRecordSpec record;
  record.kind = CComboBox::kControlType;
  record.base.name = u"VILLE_CELL";
  record.base.width = 80, record.base.height = 16;
  record.kindPart = fixture::ComboPart(combo);
  return fixture::FieldRecord(record);
}

Bytes TableWithComboColumn(int32_t editable) {
  fixture::TableColumnSpec town;
  town.name = town.title = u"VILLE";
  town.width = 80;
  town.cellKind = CComboBox::kControlType;
  town.cellRecord = ComboCellRecord(editable);
  fixture::TablePartSpec part;
  part.selectionMode = 4;
  part.columns = {EditColumn(u"NOM", 90, CEdit::kText),
                  {int32_t(CComboBox::kControlType), u"VILLE", fixture::TableColumnRecord(town)}};
  fixture::FieldRecordSpec record;
  record.kind = CTable::kControlType;
  record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
  record.base.name = u"TABLE1";
  record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 100;
  record.kindPart = fixture::ListBoxPart({});
  const Bytes table = fixture::TablePart(part);
  record.kindPart.insert(record.kindPart.end(), table.begin(), table.end());
  return fixture::FieldRecord(record);
}

class ComboColumn : public TableWindow {
 protected:
  // The combo is editable on asking: its value is then its text.
  CTable* Open(int32_t editable = 0) {
    fixture::WindowSpec spec = BasicWindow(7125);
    spec.fieldList = ListOf({TableWithComboColumn(editable), FieldEntry(testkinds::kPlainKind, u"BTN_OK")});
    CWindow* window = Loaded(spec);
    if (!window || !window->CreateSystemWindow(false) || !window->RunInitCode(nullptr)) return nullptr;
    auto* table = dynamic_cast<CTable*>(window->pFindField(u"TABLE1"));
    if (!table) return nullptr;
    for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon"}) table->nAddRowFromText(row);
    window->RunOpening();
    ui::RunUntilIdle();
    return table;
  }
  // The table's client area as the screen shows it (kept in /tmp with
  // KP_KEEP_SHOT set).
  static std::shared_ptr<platform::gdi::Surface> Picture(CTable* table, const std::string& name) {
    ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(table->hWnd(), &origin);
    std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
    auto picture = std::make_shared<platform::gdi::Surface>(table->nClientWidth, table->nClientHeight, 32, false);
    for (int32_t y = 0; y < picture->Height(); ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) picture->Write(x, y, screen->Read(origin.x + x, origin.y + y));
    if (std::getenv("KP_KEEP_SHOT"))
      platform::display::WritePng(*picture, "/tmp/kp-combo-cells-" + std::to_string(getpid()) + "-" + name + ".png");
    return picture;
  }
  // Pixels of the rectangle that differ from its top-left one.
  static int32_t InkIn(const platform::gdi::Surface& picture, const ui::Rect& rect) {
    const uint32_t back = picture.Read(rect.left, rect.top) & 0xFFFFFF;
    int32_t ink = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (int32_t x = rect.left; x < rect.right; ++x) ink += (picture.Read(x, y) & 0xFFFFFF) != back;
    return ink;
  }
};

// A combo column's cells show the text of the combo's row holding their
// value, none for a value no row holds; the current row's cell shows the
// drop-down button at its right end, the other rows' none.
TEST_F(ComboColumn, CellsShowTheComboRowsAndTheCurrentRowItsButton) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  table->nAddRowFromText(u"Durand\tBrest");
  table->SetCurrentAndSelect(0);
  ui::RunUntilIdle();
  const std::shared_ptr<platform::gdi::Surface> picture = Picture(table, "rows");
  const auto cell = [&](int32_t row) { return table->GetCellRect(row, table->nFindInColumnOrder(1)); };
  const auto text = [&](int32_t row) {
    const ui::Rect c = cell(row);
    return ui::Rect{c.left + 1, c.top + 1, c.right - combo->nButtonWidth - 2, c.bottom - 2};
  };
  const ui::Rect current = cell(0);
  EXPECT_EQ(picture->Read(current.right - 6, current.top + 2) & 0xFFFFFF, 0xC0C0C0u);
  const ui::Rect other = cell(1);
  EXPECT_NE(picture->Read(other.right - 6, other.top + 2) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_GT(InkIn(*picture, text(1)), 0);   // Lyon
  EXPECT_EQ(InkIn(*picture, text(2)), 0);   // Brest: not among the combo's rows
  // The greyed table's button draws its arrow embossed.
  table->nState = CField::kGreyed;
  const std::shared_ptr<platform::gdi::Surface> greyed = Picture(table, "greyed");
  const ui::Rect button{current.right - combo->nButtonWidth, current.top + 1, current.right - 1, current.bottom - 1};
  int32_t light = 0, black = 0;
  for (int32_t y = button.top; y < button.bottom; ++y)
    for (int32_t x = button.left + 1; x < button.right; ++x) {
      const uint32_t pixel = greyed->Read(x, y) & 0xFFFFFF;
      light += pixel == 0xFFFFFF;
      black += pixel == 0;
    }
  EXPECT_GT(light, 0);
  EXPECT_EQ(black, 0);
  // A combo without a button shows none, and its text takes the room.
  table->nState = CField::kActive;
  combo->nButtonWidth = 0;
  const std::shared_ptr<platform::gdi::Surface> plain = Picture(table, "no-button");
  EXPECT_NE(plain->Read(current.right - 6, current.top + 2) & 0xFFFFFF, 0xC0C0C0u);
  // A list browsing its file is not searched while painting: the value
  // shows as it is.
  combo->pListPart()->fillMode = CListBox::kFillBrowse;
  const std::shared_ptr<platform::gdi::Surface> browsing = Picture(table, "browsing");
  combo->pListPart()->fillMode = CListBox::kFillByProgram;
  EXPECT_GT(InkIn(*browsing, text(2)), 0);
}

// The list functions given a combo column's name work on the combo the
// column holds: its rows are added, searched and deleted.
TEST_F(ComboColumn, TheListFunctionsReachTheComboAColumnHolds) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  CListBox* rows = combo->pListPart();
  functioncalls::Caller caller;
  const auto call = [&caller](uint32_t element, uint32_t syntax, const std::vector<functioncalls::Argument>& arguments) {
    caller.Call(functioncalls::RowOf(ListFieldFunctionRows(), element), syntax, arguments);
  };
  call(8, 1, {u"VILLE", u"Brest"});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  ASSERT_EQ(rows->nGetRowCount(), 4);
  EXPECT_EQ(*rows->pszGetRowText(3), u"Brest");
  call(93, 0, {u"VILLE", u"Lyon"});
  EXPECT_EQ(caller.Result().integer, 2);
  call(10, 1, {u"VILLE", 1});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(rows->nGetRowCount(), 3);
  EXPECT_EQ(*rows->pszGetRowText(0), u"Lyon");
  EXPECT_EQ(table->nGetRowCount(), 2) << "the table's own rows stay";
}

// A row text that carries a key, added or inserted by the program, tells
// the combo that its rows have keys.
TEST_F(ComboColumn, ARowAddedOrInsertedWithAKeyIsNoted) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  functioncalls::Caller caller;
  // Element, syntax, arguments: the add and the insertion at a row.
  const std::tuple<uint32_t, uint32_t, std::vector<functioncalls::Argument>> calls[] = {
      {8, 1, {u"VILLE", u"Metz\033K57\033K"}}, {132, 1, {u"VILLE", u"Nice\033K06\033K", 1}}};
  for (const auto& [element, syntax, arguments] : calls) {
    combo->bRowsHaveKeys = 0;
    caller.Call(functioncalls::RowOf(ListFieldFunctionRows(), element), syntax, arguments);
    EXPECT_EQ(caller.nErrorCode(), 0u) << element;
    EXPECT_EQ(combo->bRowsHaveKeys, 1) << element;
  }
}

// The program opens a combo column's drop-down by the column's name: the
// column's cell of the current row takes the edit and its list opens.
TEST_F(ComboColumn, TheProgramOpensTheDropDownOfAComboColumn) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  table->SetCurrentAndSelect(1);
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(ListInteractionFunctionRows(), 39), 0, {u"VILLE"});
  ui::RunUntilIdle();
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(table->editing, 1);
  EXPECT_EQ(table->nCaretRow(), 1);
  EXPECT_EQ(table->editColumn, 1);
  EXPECT_TRUE(combo->bIsDroppedDown());
  combo->bCloseDropDown(0);
}

TEST_F(ComboColumn, ATapOnTheDropButtonOfTheEditedCellOpensTheList) {
  const struct {
    const char* what;
    int32_t fromRight;  // the tap's distance from the cell's right edge
    bool opens;
  } cases[] = {
      {"on the button", 5, true},
      {"left of the button", 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CTable* table = Open();
    ASSERT_NE(table, nullptr);
    auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
    ASSERT_NE(combo, nullptr);
    table->SetCurrentAndSelect(1);
    ui::SetFocus(table->hWnd());
    const ui::Rect cell = table->GetCellRect(1, 1);
    ui::Tap(CellCentre(table, 1, 1, cell.Width() - c.fromRight));
    ui::RunUntilIdle();
    EXPECT_EQ(table->editing, 1);
    EXPECT_EQ(table->editColumn, 1);
    EXPECT_EQ(combo->bIsDroppedDown(), c.opens);
    if (combo->bIsDroppedDown()) combo->bCloseDropDown(CComboBox::kOpenByProgram);
    ui::RunUntilIdle();
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

// The list of a combo column drops down with rows as high as the table's,
// or as a line of the table's font and 2 pixels when two lines fit in them;
// in a horizontal table, as high as the column's row.
// A combo in a table's cells offers none of its own menu items (the
// table's menu stands for the cell), fixed or editable.
TEST_F(ComboColumn, ACombosCellOffersNoMenuItemsOfItsOwn) {
  for (const int32_t editable : {0, 1}) {
    SCOPED_TRACE(editable);
    CTable* table = Open(editable);
    ASSERT_NE(table, nullptr);
    auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->bHasAutoOptions());
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

TEST_F(ComboColumn, TheDroppedListTakesItsRowHeightFromTheTable) {
  int32_t line = 0;
  for (const int32_t lines : {0, 1, 2, 3}) {
    CTable* table = Open();
    ASSERT_NE(table, nullptr);
    auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
    ASSERT_NE(combo, nullptr);
    CListBox* list = combo->pListPart();
    if (lines == 0) {
      // The line of the table's font; in a horizontal table the list's
      // rows are as high as the combo's column is wide, which is the height
      // of that column's row there.
      platform::gdi::TextMetric metrics{};
      const ui::Hdc dc = ui::ClientDc(table->hWnd());
      ASSERT_TRUE(platform::gdi::TextMetrics(dc, &metrics));
      ui::ReleaseDc(table->hWnd(), dc);
      line = metrics.height;
      table->horizontal = 1;
      table->pGetColumn(1)->SetWidth(37);
      EXPECT_EQ(list->nGetDefaultRowHeight(), 37);
      table->horizontal = 0;
    } else {
      // Rows of 2 lines and 1 pixel, of 2 lines, of 1 line and 3 pixels.
      const int32_t rows = lines == 1 ? 2 * line + 1 : lines == 2 ? 2 * line : line + 3;
      SCOPED_TRACE(rows);
      table->SetRowHeight(rows);
      list->SetRowHeight(30);  // its own, which the table's replaces
      table->SetCurrentAndSelect(1);
      ui::SetFocus(table->hWnd());
      const ui::Rect cell = table->GetCellRect(1, 1);
      ui::Tap(CellCentre(table, 1, 1, cell.Width() - 5));
      ui::RunUntilIdle();
      ASSERT_TRUE(combo->bIsDroppedDown());
      EXPECT_EQ(list->nGetRowHeight(), lines == 1 ? line + 2 : rows);
      combo->bCloseDropDown(CComboBox::kOpenByProgram);
      ui::RunUntilIdle();
    }
    windows.back()->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

// An editable combo's cell shows a value typed outside its rows as it is.
TEST_F(ComboColumn, AnEditableCombosCellShowsAValueOutsideItsRows) {
  CTable* table = Open(1);
  ASSERT_NE(table, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  table->nAddRowFromText(u"Durand\tBrest");
  table->SetCurrentAndSelect(0);
  const std::shared_ptr<platform::gdi::Surface> picture = Picture(table, "editable");
  const ui::Rect cell = table->GetCellRect(2, table->nFindInColumnOrder(1));
  EXPECT_GT(InkIn(*picture, {cell.left + 1, cell.top + 1, cell.right - 2, cell.bottom - 2}), 0);
}

// While a combo edits a cell, a row the program selects in it, or its
// reset, reaches the cell at once (an editable combo: its value is the
// row's text).
TEST_F(ComboColumn, ARowSelectedInTheEditingComboOrItsResetReachesTheCell) {
  CTable* table = Open(1);
  ASSERT_NE(table, nullptr);
  pTheApplication()->SetCurrentWindow(windows.back());
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  table->SetCurrentRow(1);
  ASSERT_TRUE(table->bStartEditAt(1, CTable::kByKey));
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 1);
  functioncalls::Caller caller;
  caller.Call(functioncalls::RowOf(ListFieldFunctionRows(), 16), 2, {u"VILLE", 3});
  EXPECT_EQ(caller.nErrorCode(), 0u);
  EXPECT_EQ(combo->nSelectedRow, 2);
  EXPECT_EQ(table->CellText(1, 1), u"Nantes");
  combo->ResetValue(0);
  EXPECT_EQ(combo->nSelectedRow, -1);
  EXPECT_EQ(table->CellText(1, 1), u"");
  EXPECT_EQ(table->CellText(1, 0), u"Paris") << "the other rows keep theirs";
}

// A row chosen in the combo of the add-row placeholder makes the
// placeholder a row holding the choice.
TEST_F(ComboColumn, ARowChosenOnThePlaceholderAddsARowHoldingIt) {
  CTable* table = Open(1);
  ASSERT_NE(table, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(table->bIsAddRowPlaceholder(2));
  table->SetCurrentRow(2);
  ASSERT_TRUE(table->bStartEdit(CTable::kByKey));
  ui::RunUntilIdle();
  EXPECT_EQ(combo->pContainerField, table);
  combo->pList->SetCurrentAndSelect(1);
  combo->OnRowChosen(combo->pList, CComboBox::kChosenByKey);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nGetRowCount(), 3);
  EXPECT_EQ(*table->pszGetRowText(2), u"\tLyon");
  EXPECT_TRUE(table->bIsAddRowPlaceholder(3));
}

}  // namespace

namespace {

// A combo column storing other values than it shows, and bound to no
// item, sorts alone on what it shows.
TEST_F(ComboColumn, AComboShowingOtherTextsThanItStoresSortsOnItsTexts) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  auto* combo = dynamic_cast<CComboBox*>(table->pGetColumn(1)->pCell());
  ASSERT_NE(combo, nullptr);
  EXPECT_FALSE(table->bSortsOnDisplayedText(1));
  combo->pListPart()->storedItem = u"CODE";
  combo->pListPart()->displayedItem = u"VILLE";
  EXPECT_TRUE(table->bSortsOnDisplayedText(1));
  EXPECT_FALSE(table->bSortsOnDisplayedText(0));
  table->SortRows({{1, true}}, 0);
  EXPECT_EQ(*table->pszGetRowText(0), u"Martin\tLyon");
  table->pGetColumn(1)->boundItem = u"CLIENT.VILLE";
  EXPECT_FALSE(table->bSortsOnDisplayedText(1));
}

}  // namespace
