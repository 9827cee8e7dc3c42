// The look of single cells: the style each cell is drawn with, resolved
// from its own attributes, the alternating row styles and the selection;
// the attributes the program gives cells, merged cells and the row-wide
// colour property.
#include <gtest/gtest.h>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/fields/Field.h"
#include "controls/objectmodel/fields/FieldAppearance.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/table/Table.h"
#include "platform/ui/Input.h"
#include "platform/ui/Window.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

constexpr uint32_t kRed = 0x0000FF, kBlue = 0xFF0000;

class CellLooks : public TableWindow {
 protected:
  CTable* OpenThreeColumns() {
    STableOptions options;
    options.checkColumn = true;
    return OpenWith(options, {u"Dupont\tParis\t1", u"Martin\tLyon\t0", u"Bernard\tNantes\t1", u"Petit\tNice\t0"});
  }
  static CTypedValue Int(int32_t v) {
    CTypedValue value;
    value.SetInt32(v);
    return value;
  }
  static int32_t Width(CTable* table, int32_t column) { return table->pGetColumn(column)->nWidth(); }
};

TEST_F(CellLooks, ACellsStyleComesFromItsOwnColoursThenItsRowsThenTheSelection) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  CTableAppearance& look = table->Appearance();
  look.styles[CTableAppearance::kEvenRowStyle].nFontColour = 0x111111;
  look.styles[CTableAppearance::kOddRowStyle].nFontColour = 0x222222;
  SCellAttributes* both = table->pMakeCellAttributes(0, 1);
  ASSERT_NE(both, nullptr);
  both->style.nBackColour = kRed, both->style.nFontColour = kBlue;
  table->pMakeCellAttributes(1, 1)->style.nBackColour = kRed;
  table->pMakeCellAttributes(2, 1);  // made, both colours inherited
  const struct {
    int32_t row, column;
    bool selected;
    uint32_t back, text;
  } cases[] = {
      {0, 0, false, CTableAppearance::kEvenRowBackground, 0x111111},
      {1, 0, false, CTableAppearance::kOddRowBackground, 0x222222},
      {3, 0, false, CTableAppearance::kOddRowBackground, 0x222222},
      {0, 1, false, kRed, kBlue},                                       // its own colours only
      {1, 1, false, kRed, 0x222222},                                    // text from the odd row
      {2, 1, false, CTableAppearance::kEvenRowBackground, 0x111111},
      {1, 0, true, CTableAppearance::kSelectionBackground, CTableAppearance::kSelectionText},
      {0, 1, true, CTableAppearance::kSelectionBackground, CTableAppearance::kSelectionText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.column << (c.selected ? " selected" : ""));
    const auto style = table->pGetCellStyle(nullptr, c.row, c.column, c.selected);
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->nBackColour, c.back);
    EXPECT_EQ(style->nFontColour, c.text);
  }
  // A hidden row takes no turn: the row after it is the odd one.
  table->SetRowHidden(1, true);
  EXPECT_EQ(table->pGetCellStyle(nullptr, 2, 0, false)->nBackColour, CTableAppearance::kOddRowBackground);
  table->SetRowHidden(1, false);
  // A selection style leaving its background unset shows the cell's.
  look.styles[CTableAppearance::kSelectionStyle].nBackColour = CTableAppearance::kNoColour;
  EXPECT_EQ(table->pGetCellStyle(nullptr, 1, 1, true)->nBackColour, kRed);
}

TEST_F(CellLooks, TheProgramsCellAttributesGoIntoTheCellsRecordOnly) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  table->SetCellAttribute(21, 1, 2, Int(int32_t(kRed)));
  table->SetCellAttribute(20, 1, 2, Int(int32_t(kBlue)));
  EXPECT_EQ(table->cellProperties, 1);
  const SCellAttributes* cell = table->pGetCellAttributes(1, 2, nullptr);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->style.nBackColour, kRed);
  EXPECT_EQ(cell->style.nFontColour, kBlue);
  EXPECT_EQ(table->pGetCellAttributes(1, 1, nullptr), nullptr) << "its neighbours keep none";
  table->SetCellAttribute(21, 1, 2, Int(-3));
  EXPECT_EQ(cell->style.nBackColour, CTableAppearance::kNoColour) << "-3 takes the colour away";
  CTypedValue empty;
  empty.SetString(u"");
  table->SetCellAttribute(16, 1, 2, empty);
  EXPECT_EQ(cell->defaultProperties, std::vector<uint32_t>{16});
  // No cells, no record: past the rows, the add-row placeholder and
  // outside the columns.
  for (const auto& [row, column] : {std::pair{9, 0}, std::pair{4, 0}, std::pair{0, 3}, std::pair{0, -1}}) {
    table->SetCellAttribute(21, row, column, Int(int32_t(kRed)));
    EXPECT_EQ(table->pGetCellAttributes(row, column, nullptr), nullptr) << row << "," << column;
  }
  // The row's every cell takes one background.
  table->SetRowCellsColour(3, kBlue);
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->pGetCellStyle(nullptr, 3, c, false)->nBackColour, kBlue);
  EXPECT_GT(table->nRowMemorySize(3), table->nRowMemorySize(2));
}

// A cell record made in a column with a look of its own starts from the
// column's look, so a cell given a colour keeps its column's font.
TEST_F(CellLooks, ACellGivenAColourKeepsItsColumnsFont) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  LogFontRecord font{};
  std::u16string(u"Courier New").copy(font.faceName, 11);
  table->pGetColumn(1)->SetFont(&font, kBlue, 0);
  table->SetCellAttribute(21, 0, 1, Int(int32_t(kRed)));
  table->SetCellAttribute(21, 0, 0, Int(int32_t(kRed)));
  const auto styled = table->pGetCellStyle(nullptr, 0, 1, false);
  EXPECT_EQ(std::u16string(styled->font.faceName), u"Courier New");
  EXPECT_EQ(styled->nBackColour, kRed);
  EXPECT_EQ(styled->nFontColour, kBlue) << "the column's text colour is still inherited";
  const auto plain = table->pGetCellStyle(nullptr, 0, 0, false);
  EXPECT_EQ(std::u16string(plain->font.faceName), std::u16string(table->pGetRowTextStyle(0)->font.faceName));
}

TEST_F(CellLooks, ACellsStateFlagsGreyItAndLockIt) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  table->pMakeCellAttributes(1, 0)->stateFlags = SCellAttributes::kGreyed;
  table->pMakeCellAttributes(1, 1)->stateFlags = SCellAttributes::kReadOnly;
  EXPECT_TRUE(table->bCellGreyed(1, 0));
  EXPECT_FALSE(table->bCellGreyed(1, 1));
  EXPECT_FALSE(table->bCellGreyed(1, -1)) << "the row alone";
  EXPECT_TRUE(table->bCellNotEnterable(1, 0));
  EXPECT_TRUE(table->bCellNotEditable(1, 1));
  EXPECT_TRUE(table->bCellReadOnly(1, 1));
  EXPECT_FALSE(table->bCellReadOnly(1, 0));
  EXPECT_FALSE(table->bCellNotEnterable(1, 2));
}

TEST_F(CellLooks, AMergedCellTakesTheWidthOfTheVisibleColumnsItSpans) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  const int32_t w0 = Width(table, 0), w1 = Width(table, 1), w2 = Width(table, 2);
  EXPECT_EQ(table->nMergedCellWidth(0, 0, nullptr), w0) << "no record";
  table->MergeCell(0, 0, CTable::kMergeRight);
  EXPECT_EQ(table->mergedCells, 1);
  EXPECT_EQ(table->nCellMergeState(0, 0), CTable::kMergeRight);
  EXPECT_EQ(table->nMergedCellWidth(0, 0, nullptr), w0 + w1);
  EXPECT_EQ(table->nMergedCellWidth(0, 1, nullptr), 0) << "covered";
  table->MergeCell(0, 1, CTable::kMergeRight);
  EXPECT_EQ(table->nMergedCellWidth(0, 0, nullptr), w0 + w1 + w2);
  table->pGetColumn(1)->visible = 0;
  EXPECT_EQ(table->nMergedCellWidth(0, 0, nullptr), w0 + w2) << "a hidden middle column adds nothing";
  EXPECT_EQ(table->nMergedCellWidth(0, 2, nullptr), 0) << "covered through the hidden column";
  table->pGetColumn(1)->visible = 1;
  table->pGetColumn(0)->visible = 0;
  EXPECT_EQ(table->nMergedCellWidth(0, 1, nullptr), w1) << "a hidden origin leaves the cell its own width";
  EXPECT_EQ(table->nMergedCellWidth(0, 2, nullptr), 0) << "its left neighbour is visible";
  table->MergeCell(0, 1, CTable::kNoMerge);
  EXPECT_EQ(table->nMergedCellWidth(0, 2, nullptr), w2) << "no longer covered";
  table->MergeCell(0, 0, CTable::kNoMerge);
  EXPECT_EQ(table->nMergedCellWidth(0, 1, nullptr), w1);
  for (int32_t c = 0; c < 3; ++c) EXPECT_EQ(table->pGetCellAttributes(0, c, nullptr)->mergeFlags, 0u) << c;
  table->MergeCell(0, 2, CTable::kMergeRight);
  EXPECT_EQ(table->nCellMergeState(0, 2), CTable::kNoMerge) << "the last column has no partner";
}

TEST_F(CellLooks, AMergedCellSpansTheRowsBelowUntilTheirMergeEnds) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  const int32_t h = table->nRowHeightOf(0);
  table->MergeCell(0, 1, CTable::kMergeDown);
  table->MergeCell(1, 1, CTable::kMergeDown);
  EXPECT_EQ(table->nCellMergeState(1, 1), CTable::kMergeDown);
  EXPECT_EQ(table->nMergedCellHeight(0, 1), 3 * h);
  EXPECT_EQ(table->nMergedCellHeight(1, 1), 0);
  EXPECT_EQ(table->nMergedCellHeight(0, 0), h);
  EXPECT_TRUE(table->bIsCoveredFromAbove(2, 1));
  EXPECT_FALSE(table->bIsCoveredFromAbove(0, 1));
  EXPECT_TRUE(table->bRowHasMergedCells(0));
  EXPECT_FALSE(table->bRowHasMergedCells(3));
  // Deleting a row inside the merge undoes its merges first.
  ASSERT_TRUE(table->bDeleteRow(1));
  EXPECT_FALSE(table->bIsCoveredFromAbove(1, 1)) << "Bernard moved up";
  EXPECT_EQ(table->nMergedCellHeight(0, 1), h);
  EXPECT_FALSE(table->bRowHasMergedCells(0));
  EXPECT_FALSE(table->bRowHasMergedCells(1));
  // A row inserted inside a merge splits it there; the merge below stays.
  table->MergeCell(0, 0, CTable::kMergeDown);
  table->MergeCell(1, 0, CTable::kMergeDown);
  ASSERT_EQ(table->nInsertRowFromText(u"Neuf\tBrest\t0", 1), 1);
  EXPECT_EQ(table->nMergedCellHeight(0, 0), h) << "above the new row";
  EXPECT_EQ(table->nMergedCellHeight(1, 0), h) << "the new row";
  EXPECT_EQ(table->nMergedCellHeight(2, 0), 2 * h) << "the merge below it";
  EXPECT_TRUE(table->bIsCoveredFromAbove(3, 0));
  // A sort parts the rows: the vertical merges go, the others stay.
  table->MergeCell(0, 1, CTable::kMergeRight);
  table->SortRows({{0, true}}, 0);
  EXPECT_EQ(*table->pszGetRowText(0), u"Bernard\tNantes\t1");
  for (int32_t row = 0; row < table->nGetRowCount(); ++row) EXPECT_FALSE(table->bRowHasMergedCells(row)) << row;
  const int32_t dupont = *table->pszGetRowText(1) == u"Dupont\tParis\t1" ? 1 : -1;
  ASSERT_EQ(dupont, 1);
  EXPECT_EQ(table->nCellMergeState(dupont, 1), CTable::kMergeRight) << "the merge along its row went with it";
}

// A tap on any part of a merged cell reaches the cell that spans.
TEST_F(CellLooks, APointInAMergedCellFindsTheCellThatSpans) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  table->MergeCell(0, 0, CTable::kMergeRight);
  table->MergeCell(1, 2, CTable::kMergeDown);
  const platform::ui::Rect right = table->GetCellRect(0, 1), below = table->GetCellRect(2, 2);
  const int32_t x = (right.left + right.right) / 2;
  EXPECT_EQ(table->nColumnAtX(x, 0), 0) << "the second column's part of the merged cell";
  EXPECT_EQ(table->nColumnAtX(x, 1), 1) << "the row below is not merged";
  EXPECT_EQ(table->nColumnWidthInRow(1, 0), 0);
  const platform::ui::Point inside{(below.left + below.right) / 2, (below.top + below.bottom) / 2};
  EXPECT_EQ(table->nRowAtPoint(inside.x, inside.y), 1) << "the merged block's top row";
  EXPECT_EQ(table->nRowAtPoint(x, inside.y), 2) << "beside the block";
}

TEST_F(CellLooks, TheRowColourPropertySetsBothRowStylesOrTakesEveryCellsLookAway) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  table->SetCellAttribute(21, 0, 0, Int(int32_t(kRed)));
  table->MergeCell(1, 0, CTable::kMergeRight);
  CTypedValue value = Int(0x123456);
  ASSERT_TRUE(bSetPropertyThroughTable(table, 21, &value, nullptr));
  CTypedValue read;
  ASSERT_TRUE(bGetPropertyThroughTable(table, 21, &read));
  int32_t colour = 0;
  ASSERT_EQ(read.nGetInt32(&colour), 0);
  EXPECT_EQ(colour, 0x123456);
  EXPECT_EQ(table->pGetCellStyle(nullptr, 1, 2, false)->nBackColour, 0x123456u);
  table->Appearance().styles[CTableAppearance::kOddRowStyle].nBackColour = kRed;
  ASSERT_TRUE(bGetPropertyThroughTable(table, 21, &read));
  ASSERT_EQ(read.nGetInt32(&colour), 0);
  EXPECT_EQ(colour, 0) << "the two styles differ";
  value = Int(-3);
  ASSERT_TRUE(bSetPropertyThroughTable(table, 21, &value, nullptr));
  EXPECT_EQ(table->pGetCellAttributes(0, 0, nullptr), nullptr);
  EXPECT_EQ(table->pGetCellAttributes(1, 1, nullptr), nullptr);
  EXPECT_EQ(table->mergedCells, 0);
  EXPECT_EQ(table->nMergedCellWidth(1, 0, nullptr), Width(table, 0));
  table->SetStyleAttributePair(7);
  EXPECT_EQ(table->nGetStyleAttributePair(), 7u);
  table->Appearance().attributeWords[CTableAppearance::kOddRowStyle] = 8;
  EXPECT_EQ(table->nGetStyleAttributePair(), 0u);
}

// The language's font properties reach every text style of the table, and
// its font colour every style but the selection's.
TEST_F(CellLooks, TheLanguagesFontGoesToEveryTextStyle) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  constexpr uint32_t kBold = 115;
  CTypedValue value;
  value.SetBoolean(1);
  ASSERT_TRUE(bSetPropertyThroughTable(table, kBold, &value, nullptr));
  CTypedValue read;
  ASSERT_TRUE(bGetPropertyThroughTable(table, kBold, &read));
  int32_t bold = 0;
  ASSERT_EQ(read.nGetInt32(&bold), 0);
  EXPECT_NE(bold, 0);
  for (const CTextStyle& style : table->Appearance().styles) EXPECT_EQ(nFontWeight(style.font), 700);
  LogFontRecord font{};
  font.faceName[0] = u'T';
  table->SetFont(&font, kBlue, 96);
  const CTableAppearance& look = table->Appearance();
  EXPECT_EQ(look.styles[CTableAppearance::kEvenRowStyle].nFontColour, kBlue);
  EXPECT_EQ(look.styles[CTableAppearance::kCellsStyle].nFontColour, kBlue);
  EXPECT_EQ(look.styles[CTableAppearance::kSelectionStyle].nFontColour, CTableAppearance::kSelectionText);
  EXPECT_EQ(look.styles[CTableAppearance::kSelectionStyle].font.faceName[0], u'T');
  table->SetFont(&font, kColourOmitted, 96);
  EXPECT_EQ(look.styles[CTableAppearance::kOddRowStyle].nFontColour, kBlue) << "an omitted colour keeps it";
}

TEST_F(CellLooks, TheDataRowsOfARangeLeaveOutThePlaceholder) {
  CTable* table = OpenThreeColumns();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bShowsAddRowPlaceholder());
  ASSERT_EQ(table->nDisplayedRowCount(), 5);
  const struct {
    int32_t count, first, expected;
  } cases[] = {{5, 0, 4}, {4, 0, 4}, {2, 3, 1}, {1, 4, 1}, {0, 0, 1}, {3, 1, 3}};
  for (const auto& c : cases) EXPECT_EQ(table->nDataRowsInRange(c.count, c.first), c.expected) << c.count << " " << c.first;
}

// The walk to the next or previous cell passes over a cell the program
// greyed, as over a covered one: Tab goes on to the next row.
TEST_F(CellLooks, TheKeysPassOverACellThatCannotBeEntered) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCellState(1, 1, 4);
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editing, 1);
  ASSERT_EQ(table->editColumn, 0);
  EXPECT_EQ(table->nNextEditableColumn(0, CTable::kByKey), -1);
  EXPECT_EQ(table->nPreviousEditableColumn(-1, CTable::kByKey), 0);
  ui::Key(ui::VK_TAB);
  ui::RunUntilIdle();
  EXPECT_EQ(table->nCaretRow(), 2);
  EXPECT_EQ(table->editColumn, 0);
  EXPECT_EQ(table->nNextEditableColumn(0, CTable::kByKey), 1) << "the next row's cell is enterable";
}

// The editors laid over the edited row take their cells' colours; a cell
// under a merged cell keeps its editor off the screen.
TEST_F(CellLooks, TheEditorsOfTheEditedRowTakeTheLookOfTheirCells) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  table->SetCellAttribute(21, 1, 0, Int(int32_t(kRed)));
  table->MergeCell(1, 0, CTable::kMergeRight);
  table->SetCurrentAndSelect(1);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editing, 1);
  CField* first = table->pEditorOf(0);
  ASSERT_NE(first->pAppearance, nullptr);
  EXPECT_EQ(first->pAppearance->nBackColour(), kRed);
  EXPECT_EQ(table->EditorPosition(1).x, CTable::kOffScreen) << "covered by the merged cell";
  EXPECT_FALSE(table->bEnterCell(1, 1, CTable::kByKey)) << "nor entered";
  EXPECT_EQ(table->nNextEditableColumn(0, CTable::kByKey), -1) << "the keys pass over it";
  // On another row the editors take that row's look again.
  table->MergeCell(1, 0, CTable::kNoMerge);
  ui::Key(ui::VK_UP);
  ui::RunUntilIdle();
  ASSERT_EQ(table->nCaretRow(), 0);
  EXPECT_EQ(first->pAppearance->nBackColour(), CTableAppearance::kEvenRowBackground);
  EXPECT_NE(table->EditorPosition(1).x, CTable::kOffScreen);
}

// The cell rectangle of a merged cell is the room it spans, so its editor
// covers the whole merged cell; a covered cell has no room.
TEST_F(CellLooks, AMergedCellsEditorCoversTheRoomItSpans) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const int32_t w0 = Width(table, 0), w1 = Width(table, 1), line = table->nGetRowHeight();
  table->MergeCell(2, 0, CTable::kMergeRight);
  table->MergeCell(0, 1, CTable::kMergeDown);
  const struct {
    const char* what;
    int32_t row, position, width, height;
  } cells[] = {
      {"spans the next column", 2, 0, w0 + w1, line}, {"covered from the left", 2, 1, 0, line},
      {"spans the row below", 0, 1, w1, 2 * line},    {"covered from above", 1, 1, w1, 0},
      {"a plain cell", 1, 0, w0, line},
  };
  for (const auto& c : cells) {
    const platform::ui::Rect cell = table->GetCellRect(c.row, c.position);
    EXPECT_EQ(cell.Width(), c.width) << c.what;
    EXPECT_EQ(cell.Height(), c.height) << c.what;
    EXPECT_EQ(table->GetOwnCellRect(c.row, c.position).Width(), Width(table, c.position)) << c.what;
  }
  table->SetCurrentAndSelect(2);
  ui::SetFocus(table->hWnd());
  ui::Key(kF2);
  ui::RunUntilIdle();
  ASSERT_EQ(table->editColumn, 0);
  platform::ui::Rect editor{};
  ASSERT_TRUE(ui::WindowRect(Editor(table, 0), &editor));
  EXPECT_EQ(editor.Width(), w0 + w1) << "the editor covers both columns";
}

// A row the list hides adds nothing to a cell merged down over it.
TEST_F(CellLooks, AHiddenRowTakesNoRoomInACellMergedOverIt) {
  CTable* table = OpenTable(4);
  ASSERT_NE(table, nullptr);
  const int32_t line = table->nGetRowHeight();
  table->MergeCell(0, 1, CTable::kMergeDown);
  ASSERT_EQ(table->GetCellRect(0, 1).Height(), 2 * line);
  table->SetRowHidden(1, true);
  EXPECT_EQ(table->nRowHeightOf(1), 0);
  EXPECT_EQ(table->nMergedCellHeight(0, 1), line);
  EXPECT_EQ(table->GetCellRect(0, 1).bottom, table->GetTableRowRect(2).top) << "it ends where the next shown row starts";
}

}  // namespace

