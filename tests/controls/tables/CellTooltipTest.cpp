// The table's tooltip follows the pointer over its cells: a column's own
// tooltip, the whole text of a cut-off one-line cell, or nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/table/Table.h"
#include "tests/controls/tables/TableWindowFixture.h"

namespace {

using namespace tablewindow;

const std::u16string kLong = u"Dupont de la Fontaine des Champs Elysees";

class CellTooltip : public TableWindow {
 protected:
  CTable* Open() {
    // Column 0 holds one case per row: a short text, a long one, rich text, a text with an escape
    // character, and a long first line with spaces around it and a second line. The towns in
    // column 1 are short enough to fit.
    return OpenWith(STableOptions{}, {u"Court\tParis", kLong + u"\tLyon", u"{\\rtf1 " + kLong + u"}\tNantes",
                                      kLong + u"\x1b" + u"\tBrest", u"  " + kLong + u"  \r\nsuite\tNice"});
  }
  // The tooltip text is worked out when the pointer move is handled, so the queue must run before
  // the text is read.
  static std::u16string Over(CTable* table, int32_t row, int32_t column) {
    ui::InjectPointer(ui::PointerAction::kMove, CellCentre(table, row, column, 6));
    ui::RunUntilIdle();
    return table->pszToolTip;
  }
};

TEST_F(CellTooltip, ACutOffOneLineCellShowsItsWholeTextAndNoOtherDoes) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  // Rows 2 and 3 contain the same long text as row 1 and still show nothing, so length alone does
  // not decide. Row 4 shows its first line only, without the surrounding spaces.
  const struct {
    const char* what;
    int32_t row;
    std::u16string shown;
  } cases[] = {
      {"fits", 0, u""},
      {"cut off", 1, kLong},
      {"rich text", 2, u""},
      {"markup", 3, u""},
      {"first line, trimmed", 4, kLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Over(table, c.row, 0), c.shown);
    EXPECT_EQ(std::u16string(table->pszTooltip()), c.shown);
    EXPECT_EQ(table->bHasTooltip(), !c.shown.empty());
  }
  // The loop left the pointer over row 4, so it is moved back to a cut-off cell. The tooltip's
  // rectangle is in screen coordinates, hence the conversion of the cell's corners.
  Over(table, 1, 0);
  ui::Rect tip;
  table->GetTooltipRect(&tip);
  ui::Rect cell = table->GetCellRect(1, 0);
  ui::Point corners[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
  for (ui::Point& corner : corners) ui::ClientToScreen(table->hWnd(), &corner);
  EXPECT_EQ(tip.left, corners[0].x);
  EXPECT_EQ(tip.right, corners[1].x);
  EXPECT_GE(tip.top, corners[0].y);
  EXPECT_LE(tip.bottom, corners[1].y);
  EXPECT_GT(tip.Height(), 3) << "a line of text and its margin";
}

TEST_F(CellTooltip, AColumnsOwnTooltipWinsOverTheFullText) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  table->pGetColumn(0)->pCell()->pszToolTipDesc = u"Nom du client";
  EXPECT_EQ(Over(table, 1, 0), u"Nom du client");
  // tooltipColumn holds the column whose own tooltip is showing, and -1 as soon as the pointer is
  // over a column without one.
  EXPECT_EQ(table->tooltipColumn, 0);
  EXPECT_EQ(Over(table, 0, 1), u"") << "the other column has none and fits";
  EXPECT_EQ(table->tooltipColumn, -1);
}

TEST_F(CellTooltip, TheTablesOwnTooltipIsShownOutsideTheCellsAndKeepsFullTextsAway) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  CTypedValue text;
  text.SetString(u"Clients");
  table->SetProperty4(&text);
  EXPECT_EQ(std::u16string(table->pszTooltip()), u"Clients");
  EXPECT_EQ(Over(table, 1, 0), u"Clients") << "a cut-off cell shows no full text beside the table's own";
  EXPECT_EQ(Over(table, 0, 1), u"Clients");
}

TEST_F(CellTooltip, AClickedRowShowsNoFullTextUntilThePointerLeftIt) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ui::Tap(CellCentre(table, 1, 0, 6));
  ui::RunUntilIdle();
  EXPECT_EQ(Over(table, 1, 0), u"");
  // Moving to row 0 is what ends the silence after the click; going straight back to the clicked
  // row then shows the full text again.
  Over(table, 0, 0);
  EXPECT_EQ(Over(table, 1, 0), kLong);
}

TEST_F(CellTooltip, TheShowFullTextPropertyTurnsTheFullTextOff) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  CTypedValue value, out;
  // The property is a boolean: 5 is stored as true and read back as 1.
  value.SetInt32(5);
  table->SetProperty162(&value);
  table->GetProperty162(&out);
  EXPECT_EQ(out.nType(), kTypeBoolean);
  int32_t number = 0;
  out.nGetInt32(&number);
  EXPECT_EQ(number, 1);
  value.SetInt32(0);
  table->SetProperty162(&value);
  EXPECT_EQ(Over(table, 1, 0), u"");
}

TEST_F(CellTooltip, ACellIsMeasuredOnceAndKeepsItsAnswer) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  STableCell cell;
  table->MeasureCellFit(cell, 1, 0, kLong);
  EXPECT_EQ(cell.fitWord, CTable::kCellCutOff);
  // fitWord doubles as the memory of the answer. "a" would fit, yet the earlier result stands, so
  // a cell whose text or font changes needs its fitWord cleared before it is measured again.
  table->MeasureCellFit(cell, 1, 0, u"a");
  EXPECT_EQ(cell.fitWord, CTable::kCellCutOff) << "a measured cell is not measured again";
  STableCell fits;
  table->MeasureCellFit(fits, 0, 0, u"a");
  EXPECT_EQ(fits.fitWord, CTable::kCellFits);
}

TEST_F(CellTooltip, ATooltipTheProgramGaveOneCellIsShownOverThatCellOnly) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  ILanguageObject* cell = table->pGetColumn(1)->pCellObject(0);
  ASSERT_NE(cell, nullptr);
  CTypedValue text;
  text.SetString(u"Ville de naissance");
  cell->SetProperty4(&text);
  // The object is released before the pointer moves, so the tooltip must be kept by the table and
  // not by the cell object.
  cell->nReleaseReference();
  EXPECT_EQ(Over(table, 0, 1), u"Ville de naissance");
  EXPECT_EQ(Over(table, 1, 1), u"") << "the other rows of the column have none";
  EXPECT_EQ(Over(table, 0, 1), u"Ville de naissance");
  table->pGetColumn(1)->pCell()->pszToolTipDesc = u"Ville";
  EXPECT_EQ(Over(table, 0, 1), u"Ville") << "the column's own tooltip comes first";
}

// A column drawn in a large font cuts off a short text that the
// window's own font would fit: the fit is measured in the cell's font.
TEST_F(CellTooltip, TheFitIsMeasuredInTheFontTheCellIsDrawnWith) {
  CTable* table = Open();
  ASSERT_NE(table, nullptr);
  STableCell plain;
  table->MeasureCellFit(plain, 0, 0, u"Court");
  EXPECT_EQ(plain.fitWord, CTable::kCellFits);
  LogFontRecord font{};
  const int32_t height = -40;
  // The height is copied as bytes into the start of metrics.
  std::memcpy(font.metrics, &height, sizeof height);
  std::u16string(u"Courier New").copy(font.faceName, 11);
  table->pGetColumn(0)->SetFont(&font, kColourOmitted, 0);
  // A fresh cell is needed, since plain already carries its answer and would not be measured again
  // in the new font.
  STableCell large;
  table->MeasureCellFit(large, 0, 0, u"Court");
  EXPECT_EQ(large.fitWord, CTable::kCellCutOff);
  EXPECT_EQ(Over(table, 0, 0), u"Court");
}

}  // namespace
