// The language object of one cell: its name, its colours and its merge,
// read and written through the machine's property access, and the painting
// that shows them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/component/LanguageCompanion.h"
#include "common/errors/CXError.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "controls/objectmodel/errors/ControlsError.h"
#include "controls/objectmodel/errors/ControlsErrorCodes.h"
#include "controls/objectmodel/factory/ControlFactory.h"
#include "controls/objectmodel/gate/LanguageProxy.h"
#include "controls/objectmodel/language/FontDescription.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/objectmodel/language/ValueReceiver.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/cells/CellObject.h"
#include "controls/tables/table/Table.h"
#include "platform/display/Backend.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "tests/controls/tables/TableWindowFixture.h"
#include "tests/support/FailingNothrowAllocator.h"

namespace {

using namespace tablewindow;
namespace ui = platform::ui;
namespace gdi = platform::gdi;

// The channel order would swap 0x0000FF and 0xFF0000, so no test here counts pixels of these two.
// They are compared as stored values or serve to push another colour off the screen.
constexpr int32_t kRed = 0x0000FF, kBlue = 0xFF0000;
// Colours that read the same whatever the order of the screen's channels.
constexpr int32_t kGreen = 0x00FF00, kMagenta = 0xFF00FF;

// Gives back one reference instead of deleting, because the language objects are counted and the
// table side may hold its own. unique_ptr skips the deleter for null, so a CellPointer may also
// take the null of a refused request.
struct Released {
  void operator()(ILanguageObject* object) const { object->nReleaseReference(); }
};
using CellPointer = std::unique_ptr<ILanguageObject, Released>;

// The helpers reach an object by property number, as a program in the language does. As the tests
// use them, 0 is the name, 1 the value, 10 the height, 20 the text colour, 21 the background, 22
// the state and 157 the merge. CountInRow then checks that what was stored also reaches the
// screen.
class CellObjects : public TableWindow {
 protected:
  static CTypedValue Int(int32_t v) {
    CTypedValue value;
    value.SetInt32(v);
    return value;
  }
  // A failed access or conversion is recorded with the property number and the test goes on with
  // 0. A caller that expects 0 still fails in that case, through the checks in here.
  static int32_t Read(ILanguageObject* cell, uint32_t id) {
    CTypedValue out;
    EXPECT_TRUE(bGetProperty(cell, id, &out, nullptr)) << id;
    int32_t n = 0;
    EXPECT_EQ(out.nGetInt32(&n), 0) << id;
    return n;
  }
  // Checks only that the property was accepted. A value the object refuses or drops, such as a
  // height of 0 or a merge on a detached cell, passes here too, so the tests read the property
  // back afterwards.
  static void Write(ILanguageObject* cell, uint32_t id, int32_t v) {
    CTypedValue value = Int(v);
    EXPECT_TRUE(bSetProperty(cell, id, &value, nullptr)) << id;
  }
  // The value read as a text; an integer in decimal digits.
  static std::u16string ReadText(ILanguageObject* cell, uint32_t id) {
    CTypedValue out;
    EXPECT_TRUE(bGetProperty(cell, id, &out, nullptr)) << id;
    constexpr uint32_t kIntegerType = 8;
    int32_t n = 0;
    // The type is compared on its low byte, whatever the higher bits hold. Values of another type,
    // and integers that cannot be fetched, go through the column's own text conversion.
    if ((out.m_nType & 0xFF) != kIntegerType || out.nGetInt32(&n) != 0) return CTableColumn::TextOf(out);
    const std::string digits = std::to_string(n);
    // to_string gives nothing but ASCII digits and a minus sign, so widening char by char is
    // exact: -1 becomes u"-1", the form the table of unset values below expects.
    return std::u16string(digits.begin(), digits.end());
  }
  static void WriteText(ILanguageObject* cell, uint32_t id, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    EXPECT_TRUE(bSetProperty(cell, id, &value, nullptr)) << id;
  }
  // Pixels of the colour in the cell's row band, left of the column's
  // right edge.
  int32_t CountInRow(CTable* table, int32_t row, uint32_t colour) {
    // The whole window is marked for repainting and the queue is then run dry. Without both steps
    // the copy of the screen could still show the look from before the last write.
    ui::RedrawWindow(table->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    // The row's band is in client coordinates and the copied screen in screen coordinates, so the
    // client origin has to be added to each pixel read.
    ui::ClientToScreen(table->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    const ui::Rect band = table->GetTableRowRect(row);
    int32_t found = 0;
    // The bottom and the right edge are exclusive, and the top byte of a pixel is masked off
    // before comparing. The scan crosses the full client width, so another cell of the row painted
    // in the same colour is counted as well.
    for (int32_t y = band.top; y < band.bottom; ++y)
      for (int32_t x = 0; x < table->nClientWidth; ++x)
        found += (screen->Read(origin.x + x, origin.y + y) & 0xFFFFFF) == colour;
    return found;
  }
};

TEST_F(CellObjects, ACellIsNamedAfterItsColumnAndItsRowFromOne) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  // pCellObject counts rows from 0 while the name counts from 1, so row 0 is expected as "[1]".
  // The caller owns the reference it returns.
  CellPointer cell(table->pGetColumn(1)->pCellObject(0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->nGetControlType(), CIndexedObject54::kObjectKind);
  CTypedValue name;
  ASSERT_TRUE(bGetProperty(cell.get(), 0, &name, nullptr));
  const char16_t* text = nullptr;
  ASSERT_EQ(name.nGetTextW(&text), 0);
  EXPECT_EQ(std::u16string(text), table->pGetColumn(1)->Name() + u"[1]");
  // Made without a column, the object has nowhere to store anything. Its colour reads as the
  // default -1, and the merge written next is accepted but still reads 0.
  CellPointer detached(CIndexedObject54::pMake(nullptr, 0, 0));
  EXPECT_EQ(Read(detached.get(), 21), -1) << "a detached cell reads empty";
  Write(detached.get(), 157, 1);
  EXPECT_EQ(Read(detached.get(), 157), 0);
}

// TBL[n] is the row n; its members are the row's cells by their column's
// name, written and read like COL[n].
TEST_F(CellObjects, ARowByItsNumberGivesItsCellsByTheirColumnsName) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  // pGetElement counts from 1 and CellText from 0: element 2 is the row with index 1, the one
  // holding Lyon.
  CellPointer row(table->pGetElement(2, nullptr));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(ReadText(row.get(), 0), std::u16string(table->pszGetName()) + u"[2]");
  const std::u16string town = table->pGetColumn(1)->Name();
  // The cell belongs to the row, which returns the same pointer on the next request. It is
  // therefore kept as a plain pointer, not released here, and used only while the row is alive.
  ILanguageObject* cell = row->pFindByName(town.c_str(), 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(row->pFindByName(town.c_str(), 1), cell) << "the row keeps the cell it handed out";
  EXPECT_EQ(ReadText(cell, 0), town + u"[2]");
  EXPECT_EQ(ReadText(cell, 1), u"Lyon");
  WriteText(cell, 1, u"Nice");
  EXPECT_EQ(table->CellText(1, 1), u"Nice");
  EXPECT_EQ(row->pFindByName(u"NO_SUCH_COLUMN", 1), nullptr);
  EXPECT_EQ(row->pFindByName(nullptr, 1), nullptr);
}

// TBL[n]'s own properties: its texts, the colours and font of all its
// cells, and its state as a list's row has it.
TEST_F(CellObjects, ARowGivesItsTextsColoursFontAndState) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer row(table->pGetElement(2, nullptr));
  ASSERT_NE(row, nullptr);
  CTypedValue texts;
  table->GetRowValueText(1, &texts, false);
  EXPECT_EQ(ReadText(row.get(), 1), CTableColumn::TextOf(texts));
  // The comparison above would also hold between two empty texts; finding a known town shows that
  // the row's values are really there.
  EXPECT_NE(ReadText(row.get(), 1).find(u"Lyon"), std::u16string::npos);
  EXPECT_EQ(Read(row.get(), 21), -1) << "no colour of its own";
  Write(row.get(), 21, kGreen);
  Write(row.get(), 20, kMagenta);
  // The colours are read back through fresh cell objects of each column, which shows that a write
  // to the row is stored for its cells and not just in the row object.
  for (int32_t column = 0; column < table->nColumnCount(); ++column) {
    CellPointer cell(table->pGetColumn(column)->pCellObject(1));
    EXPECT_EQ(Read(cell.get(), 21), kGreen) << column;
    EXPECT_EQ(Read(cell.get(), 20), kMagenta) << column;
  }
  EXPECT_EQ(Read(row.get(), 21), kGreen);
  EXPECT_EQ(Read(row.get(), 20), kMagenta);
  EXPECT_GT(CountInRow(table, 1, kGreen), 0) << "the row is painted in its colour";
  Write(row.get(), 21, -3);
  EXPECT_EQ(Read(row.get(), 21), -1) << "-3 gives the table's colour back";
  // Properties 22 and 211 look at one state: writing 4 to 22 makes 211 read 1 and blocks
  // selection, and writing 0 to 211 brings 22 back to 0.
  Write(row.get(), 22, 4);
  EXPECT_EQ(Read(row.get(), 22), 4);
  EXPECT_EQ(Read(row.get(), 211), 1);
  EXPECT_FALSE(table->bSelectRow(1, true)) << "a greyed row cannot be selected";
  Write(row.get(), 211, 0);
  EXPECT_EQ(Read(row.get(), 22), 0);
  constexpr uint32_t kBold = 115;
  EXPECT_EQ(Read(row.get(), kBold), 0);
  Write(row.get(), kBold, 1);
  EXPECT_EQ(Read(row.get(), kBold), 1);
  // Bold is a yes or no property, but what is stored is a font weight: 1 becomes 700 in the
  // attributes of each cell of the row.
  for (int32_t column = 0; column < table->nColumnCount(); ++column)
    EXPECT_EQ(nFontWeight(table->pGetCellAttributes(1, column, nullptr)->style.font), 700) << column;
  CellPointer other(table->pGetElement(1, nullptr));
  EXPECT_EQ(Read(other.get(), kBold), 0) << "the other rows keep their font";
}

// A row's own height lays the rows below it lower, holds the pointer over
// all its lines and is painted whole; 0 is refused.
TEST_F(CellObjects, ARowsOwnHeightLaysOutTheTableRowsBelowIt) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer row(table->pGetElement(2, nullptr)), first(table->pGetElement(1, nullptr));
  // Both measures are taken before the first write, since the expected positions are worked out
  // from the old layout. With a height of 20 and a top of 40, the row must then end at 100, where
  // the next one starts.
  const int32_t height = table->nGetRowHeight(), top = table->GetTableRowRect(1).top;
  EXPECT_EQ(Read(row.get(), 10), height);
  Write(row.get(), 10, 3 * height);
  EXPECT_EQ(Read(row.get(), 10), 3 * height);
  EXPECT_EQ(Read(first.get(), 10), height);
  Write(row.get(), 10, 0);
  EXPECT_EQ(Read(row.get(), 10), 3 * height) << "0 is refused";
  EXPECT_EQ(table->GetTableRowRect(1).bottom, top + 3 * height);
  EXPECT_EQ(table->GetTableRowRect(2).top, top + 3 * height);
  EXPECT_EQ(table->GetTableRowRect(0).top, top - height) << "the row above keeps its place";
  // Row rectangles count from the top of the window, header included, while nRowFromPoint counts
  // from below the header, hence the subtraction. The bottom is exclusive: of 60 lines, offset 59
  // is still this row and offset 60 the next.
  EXPECT_EQ(table->nRowFromPoint(5, top + 3 * height - 1 - table->headerHeight), 1) << "its last line";
  EXPECT_EQ(table->nRowFromPoint(5, top + 3 * height - table->headerHeight), 2);
  Write(row.get(), 21, kGreen);
  // Text and lines may take some of the pixels, so half the area is enough. A row painted only
  // over its former height would cover a third at most and fail.
  EXPECT_GT(CountInRow(table, 1, kGreen), 3 * height * table->nClientWidth / 2) << "painted over its height";
}

TEST_F(CellObjects, ANumberNamingNoRowGivesNoRowAndItsError) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  // With three rows, 0, -1 and 4 lie just outside the valid 1 to 3. The last number names a
  // calculation row, whose element number is its row constant plus 1, at a time when the band does
  // not exist yet.
  for (const int32_t number : {0, -1, 4, CTable::kSumRow + 1}) {
    CXError error;
    EXPECT_EQ(table->pGetElement(number, &error), nullptr) << number;
    EXPECT_EQ(error.nCode, int32_t(kErrNoSuchRow)) << number;
  }
  CellPointer last(table->pGetElement(3, nullptr));
  EXPECT_NE(last, nullptr);
  // A calculation row passes once the band exists.
  CTypedValue count;
  // Called for its side effect: asking for the count brings the calculation band into being, and
  // the value itself is not looked at. The request for the count row below depends on it.
  table->GetCellValue(0, CTable::kCountRow, &count);
  CellPointer total(table->pGetElement(CTable::kCountRow + 1, nullptr));
  EXPECT_NE(total, nullptr);
}

// COL[n] names a cell for n from 1 to the row count; any other number
// raises 10038.
TEST_F(CellObjects, AColumnsCellNumbersRunFromOneToTheRowCount) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CTableColumn* column = table->pGetColumn(1);
  // The list takes both sides of each limit and both ends of the integer range. INT32_MIN matters
  // because subtracting 1 to get a row index would overflow if it came before the range check.
  for (const int32_t number : {0, 1, 3, 4, -1, INT32_MAX, INT32_MIN}) {
    const bool inside = number >= 1 && number <= table->nGetRowCount();
    CXError error;
    CellPointer cell(column->pGetElement(number, &error));
    EXPECT_EQ(cell != nullptr, inside) << number;
    EXPECT_EQ(error.nCode, inside ? 0 : int32_t(kErrNoSuchElement)) << number;
  }
  // Pins the row count, so that the literals 3 and 4 above really are the last valid number and
  // the first invalid one.
  EXPECT_EQ(table->nGetRowCount(), 3);
  CellPointer last(column->pGetElement(3, nullptr));
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(ReadText(last.get(), 0), column->Name() + u"[3]");
}

TEST_F(CellObjects, ACellsColoursAreWrittenReadAndPainted) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->hWnd());
  CellPointer cell(table->pGetColumn(1)->pCellObject(1));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Read(cell.get(), 21), -1);
  EXPECT_EQ(Read(cell.get(), 20), -1);
  // Counting zero before the write proves that the table's normal look contains neither colour.
  // Otherwise the positive counts further down would prove nothing.
  EXPECT_EQ(CountInRow(table, 1, kGreen), 0);
  EXPECT_EQ(CountInRow(table, 1, kMagenta), 0);
  Write(cell.get(), 21, kGreen);
  Write(cell.get(), 20, kMagenta);
  EXPECT_EQ(Read(cell.get(), 21), kGreen);
  EXPECT_EQ(Read(cell.get(), 20), kMagenta);
  EXPECT_GT(CountInRow(table, 1, kGreen), 0);
  EXPECT_GT(CountInRow(table, 1, kMagenta), 0) << "the text in its colour";
  EXPECT_EQ(CountInRow(table, 0, kGreen), 0) << "the other rows keep their look";
  Write(cell.get(), 21, -3);
  EXPECT_EQ(Read(cell.get(), 21), -1) << "-3 takes the colour away";
  EXPECT_EQ(CountInRow(table, 1, kGreen), 0);
}

// Two of the steps here decide which style wins: a cell's own colour goes before its column's, and
// the column's before its row's. The last steps take the column's colours away one at a time to
// see when its own style is dropped.
TEST_F(CellObjects, AColumnsOwnColoursShowUnderItsCellsOwnAndOverItsRows) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CTableColumn* column = table->pGetColumn(1);
  EXPECT_EQ(Read(column, 21), -1);
  EXPECT_EQ(Read(column, 20), -1);
  Write(column, 21, kGreen);
  Write(column, 20, kMagenta);
  EXPECT_EQ(Read(column, 21), kGreen);
  EXPECT_EQ(Read(column, 20), kMagenta);
  for (int32_t row : {0, 1, 2}) EXPECT_GT(CountInRow(table, row, kGreen), 0) << "every row: " << row;
  // Column 0 has no style of its own, so its resolved style must have the background of the row's
  // style. This catches a column colour that leaks into its neighbours.
  EXPECT_EQ(table->pGetCellStyle(nullptr, 0, 0, false)->nBackColour, table->pGetRowTextStyle(0)->nBackColour)
      << "the other columns keep their rows' look";
  CellPointer cell(column->pCellObject(1));
  ASSERT_NE(cell, nullptr);
  Write(cell.get(), 21, kRed);
  // Green comes from this column alone, so the red cell leaves none of it in the row. The cell has
  // no text colour of its own and still shows the column's magenta: each colour is looked up
  // separately.
  EXPECT_EQ(CountInRow(table, 1, kGreen), 0) << "the cell's own colour wins";
  EXPECT_GT(CountInRow(table, 1, kMagenta), 0) << "and takes the column's text colour";
  Write(column, 20, -1);
  EXPECT_EQ(Read(column, 20), -1);
  EXPECT_NE(column->pOwnStyle(), nullptr) << "its background is still its own";
  EXPECT_GT(CountInRow(table, 0, kGreen), 0);
  // A second way to write the default: this value, like -1, is read back as -1. The cast is needed
  // because 0xFF000000 does not fit a signed 32-bit constant.
  const int32_t defaultColour = int32_t(0xFF000000);
  Write(column, 21, defaultColour);
  EXPECT_EQ(Read(column, 21), -1);
  EXPECT_EQ(column->pOwnStyle(), nullptr) << "both colours the default: the own style goes";
  EXPECT_EQ(CountInRow(table, 0, kGreen), 0);
}

TEST_F(CellObjects, AColumnsFullNameIsItsTablesFollowedByItsName) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CTableColumn* column = table->pGetColumn(1);
  char16_t* tableName = nullptr;
  // The name is handed over as a heap string, which the caller frees with HStrFree.
  table->GetFullName(&tableName);
  ASSERT_NE(tableName, nullptr);
  EXPECT_EQ(ReadText(column, 136), std::u16string(tableName) + u"." + column->Name());
  HStrFree(&tableName);
}

TEST_F(CellObjects, AColumnsFontGoesToItsCellsAndIsReadBack) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CTableColumn* column = table->pGetColumn(1);
  auto face = [](const LogFontRecord& font) { return std::u16string(font.faceName); };
  LogFontRecord read{};
  uint32_t resolution = 0;
  ASSERT_TRUE(bGetLogFont(column, &read, &resolution));
  const std::u16string tableFace = face(table->Appearance().styles[CTableAppearance::kCellsStyle].font);
  EXPECT_EQ(face(read), tableFace) << "without a font of its own, the table's";
  LogFontRecord font{};
  // copy writes the 11 characters of the name without an ending zero. The zero comes from the
  // empty initialisation of font, and the face lambda needs it to find the end.
  std::u16string(u"Courier New").copy(font.faceName, 11);
  // The height is negative and has to come back from bGetLogFont with its sign.
  SetFontHeight(font, -20);
  column->SetFont(&font, kMagenta, 0);
  ASSERT_TRUE(bGetLogFont(column, &read, &resolution));
  EXPECT_EQ(face(read), u"Courier New");
  EXPECT_EQ(nFontHeight(read), -20);
  EXPECT_EQ(Read(column, 20), kMagenta) << "the colour given with the font";
  // The font reaches cells that hold none of their own through the resolved style of column 1,
  // while column 0 goes on using its row's font.
  EXPECT_EQ(face(table->pGetCellStyle(nullptr, 0, 1, false)->font), u"Courier New");
  EXPECT_EQ(face(table->pGetCellStyle(nullptr, 0, 0, false)->font), face(table->pGetRowTextStyle(0)->font));
  // The text colour set along with the font is removed again. The column now has no colour left,
  // yet its style stays, because the font counts as content too.
  Write(column, 20, -1);
  EXPECT_NE(column->pOwnStyle(), nullptr) << "kept for its font";
}

TEST_F(CellObjects, ACellMergesAndUnmergesWithItsNeighbours) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer cell(table->pGetColumn(0)->pCellObject(0));
  ASSERT_NE(cell, nullptr);
  // The writes run in order on one cell and build on each other: 1 gives state 1, 4 written over
  // that gives 5, and 0 undoes the whole merge. The expected 5 thus belongs to a cell already at
  // 1.
  const struct {
    int32_t how, state;
  } cases[] = {{1, 1}, {4, 5}, {0, 0}};
  for (const auto& c : cases) {
    Write(cell.get(), 157, c.how);
    EXPECT_EQ(Read(cell.get(), 157), c.state) << c.how;
  }
  EXPECT_EQ(table->nCellMergeState(0, 1), 0);
  // Merging may have created attributes for the partner cell, and they may outlive it. Null
  // attributes and attributes without merge flags therefore both count as unmerged.
  const SCellAttributes* right = table->pGetCellAttributes(0, 1, nullptr);
  EXPECT_TRUE(!right || right->mergeFlags == 0) << "no mark left in the partner";
}

TEST_F(CellObjects, AMergedCellIsPaintedOverItsNeighbour) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer cell(table->pGetColumn(0)->pCellObject(1));
  ASSERT_NE(cell, nullptr);
  Write(cell.get(), 21, kGreen);
  // Serves as the measure for what follows. If the cell alone shows 400 green pixels, the merged
  // one must show more than 600, and after unmerging exactly 400 again.
  const int32_t alone = CountInRow(table, 1, kGreen);
  ASSERT_GT(alone, 0);
  Write(cell.get(), 157, 1);
  const int32_t merged = CountInRow(table, 1, kGreen);
  EXPECT_GT(merged, alone + alone / 2) << "the cell takes the next column's room";
  Write(cell.get(), 157, 0);
  EXPECT_EQ(CountInRow(table, 1, kGreen), alone);
}

TEST_F(CellObjects, TheCurrentRowMarkIsFixedAtTheFirstWrite) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  table->SetCurrentRow(1);
  // The mark stands in for a row index and means the current row. The object does not stay tied to
  // it: the first write turns it into a real index, here 1.
  CellPointer cell(table->pGetColumn(0)->pCellObject(CIndexedObject54::kCurrentRowMark));
  ASSERT_NE(cell, nullptr);
  Write(cell.get(), 21, kRed);
  EXPECT_EQ(static_cast<CIndexedObject54*>(cell.get())->nRow(), 1);
  table->SetCurrentRow(2);
  // The current row is now 2, but the object was fixed to row 1 by the red write. Blue must
  // replace red there, and row 2 must not even get attributes.
  Write(cell.get(), 21, kBlue);
  EXPECT_EQ(table->pGetCellAttributes(1, 0, nullptr)->style.nBackColour, uint32_t(kBlue));
  EXPECT_EQ(table->pGetCellAttributes(2, 0, nullptr), nullptr);
}

TEST_F(CellObjects, TheGateHandsTheLanguageTheCellOfAColumnByItsNumber) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CXError error;
  CLanguageProxy* gate = CLanguageProxy::pCreate();
  ASSERT_NE(gate, nullptr);
  // The gate counts from 1 like the language, so 2 is the row with index 1. It returns an untyped
  // pointer to a companion, which has to be cast before the cell behind it can be reached.
  void* companion = gate->pGetElementCompanion(table->pGetColumn(1), 2, &error);
  ASSERT_NE(companion, nullptr);
  auto* element = static_cast<ILanguageCompanion*>(companion);
  ILanguageObject* cell = element->pObject();
  EXPECT_EQ(ReadText(cell, 0), table->pGetColumn(1)->Name() + u"[2]");
  EXPECT_EQ(ReadText(cell, 1), u"Lyon");
  Write(cell, 21, kGreen);
  EXPECT_GT(CountInRow(table, 1, kGreen), 0) << "the cell the language named is painted";
  // One release of the companion ends the use of the cell too. The pointer from pObject was never
  // counted separately, so it is not released and not used after this.
  element->nReleaseReference();
  // The table's elements are its rows.
  auto* row = static_cast<ILanguageCompanion*>(gate->pGetElementCompanion(table, 2, &error));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(ReadText(row->pObject(), 0), std::u16string(table->pszGetName()) + u"[2]");
  row->nReleaseReference();
  EXPECT_EQ(gate->pGetElementCompanion(table, 9, &error), nullptr) << "no row 9";
  gate->Destroy();
}

TEST_F(CellObjects, ACellThatMemoryCannotHoldGivesNoCellAndSaysSo) {
  // The test relies on making an allocation of one given size fail. A checker that puts its own
  // allocator in place would ignore that size, and the cell would simply be made.
  if (!failingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the checker brings its own allocator";
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  // The deleter calls Destroy also when an assertion leaves the test early.
  std::unique_ptr<CLanguageProxy, void (*)(CLanguageProxy*)> gate(CLanguageProxy::pCreate(),
                                                                  [](CLanguageProxy* g) { g->Destroy(); });
  ASSERT_NE(gate, nullptr);
  CXError* error = pNewControlsError();
  // Allocations fail by size, so the window is kept to the single call. The error object is made
  // beforehand and the size is reset before anything is checked, so that neither can be hit.
  failingallocator::gnFailingSize = sizeof(CIndexedObject54);
  void* companion = gate->pGetElementCompanion(table->pGetColumn(1), 2, error);
  failingallocator::gnFailingSize = 0;
  EXPECT_EQ(companion, nullptr);
  EXPECT_EQ(error->nCode, 10027);
  const std::u16string text = error->pszMessage ? error->pszMessage : u"";
  // The size is looked for as the literal 64 and not worked out from sizeof, so this line has to
  // follow when the size of CIndexedObject54 changes.
  EXPECT_NE(text.find(u"64"), std::u16string::npos) << "the size it names";
  error->Release();
  // With memory again the same cell is made; a column outside a table has
  // no cells to ask for, and that is no error.
  CXError none;
  companion = gate->pGetElementCompanion(table->pGetColumn(1), 2, &none);
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(none.nCode, 0);
  static_cast<ILanguageCompanion*>(companion)->nReleaseReference();
  CTableColumn* alone = CTableColumn::pMake(nullptr, u"COL_Alone", CTableColumn::kEditCell);
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->pGetElement(2, &none), nullptr);
  EXPECT_EQ(none.nCode, int32_t(kErrNoSuchElement));  // a column without a table has no rows, whatever the memory
  alone->nReleaseReference();
}

TEST_F(CellObjects, ACellsValueIsItsTablesCell) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CTableColumn* city = table->pGetColumn(1);
  // The table has rows 0 to 2. Unlike pGetElement, pCellObject does not refuse 3 or -1: it returns
  // an object whose writes are accepted but dropped and whose value reads empty.
  const struct {
    int32_t row;
    const char16_t* written;
    const char16_t* read;
    bool stored;
  } cases[] = {
      {0, u"Brest", u"Brest", true}, {2, u"Agen", u"Agen", true},  // the first and the last row
      {3, u"Metz", u"", false},                                    // one row past the rows
      {-1, u"Pau", u"", false},                                    // no row
  };
  for (const auto& c : cases) {
    CellPointer cell(city->pCellObject(c.row));
    ASSERT_NE(cell, nullptr);
    WriteText(cell.get(), 1, c.written);
    EXPECT_EQ(ReadText(cell.get(), 1), c.read) << c.row;
    if (c.stored) EXPECT_EQ(table->CellText(1, c.row), c.written);
  }
  EXPECT_EQ(table->nGetRowCount(), 3) << "no row is made by a write";
  EXPECT_EQ(table->CellText(0, 0), u"Dupont") << "the other column keeps its cell";
}

TEST_F(CellObjects, ACellsStateIsItsOwnOnceWrittenElseItsColumns) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer cell(table->pGetColumn(0)->pCellObject(1));
  ASSERT_NE(cell, nullptr);
  // Set on the column's field directly, so that the cell has nothing of its own yet and must
  // answer with the column's state.
  table->pGetColumn(0)->pCell()->nState = CField::kReadOnly;
  EXPECT_EQ(Read(cell.get(), 22), CField::kReadOnly) << "the column's state before a write";
  // 4 greys the cell, 5 makes it read-only and 0 does neither. The 0 counts as a written state:
  // the column is still read-only at that point, and the cell no longer follows it.
  const struct {
    int32_t state;
    bool greyed, readOnly;
  } cases[] = {{4, true, false}, {5, false, true}, {0, false, false}};
  for (const auto& c : cases) {
    Write(cell.get(), 22, c.state);
    EXPECT_EQ(Read(cell.get(), 22), c.state);
    EXPECT_EQ(table->bCellGreyed(1, 0), c.greyed) << c.state;
    EXPECT_EQ(table->bCellReadOnly(1, 0), c.readOnly) << c.state;
  }
  EXPECT_FALSE(table->bCellGreyed(0, 0)) << "the other rows keep theirs";
}

TEST_F(CellObjects, TheColumnsPropertiesPassToTheColumn) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer cell(table->pGetColumn(1)->pCellObject(0));
  ASSERT_NE(cell, nullptr);
  // Title and width have no value per cell. Writing them through one cell changes the column, and
  // so the look of all its rows.
  WriteText(cell.get(), 5, u"Town");
  EXPECT_EQ(table->pGetColumn(1)->title, u"Town");
  EXPECT_EQ(ReadText(cell.get(), 5), u"Town");
  Write(cell.get(), 11, 64);
  EXPECT_EQ(table->pGetColumn(1)->nWidth(), 64);
  CellPointer detached(CIndexedObject54::pMake(nullptr, 0, 0));
  EXPECT_EQ(ReadText(detached.get(), 5), u"") << "a detached cell has no column";
}

TEST_F(CellObjects, ACellKeepsItsOwnValuesOfOtherProperties) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer cell(table->pGetColumn(0)->pCellObject(1));
  CellPointer below(table->pGetColumn(0)->pCellObject(2));
  ASSERT_TRUE(cell && below);
  // Some of these properties may hold integers and others texts. All are written as the text 12
  // and compared through ReadText, which turns integers into digits, so one table serves both
  // kinds.
  const struct {
    uint32_t id;
    const char16_t* unset;
  } cases[] = {{4, u""}, {16, u""}, {56, u"0"}, {57, u"0"}, {59, u""}, {164, u""}, {165, u""}, {175, u"-1"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ReadText(cell.get(), c.id), c.unset) << c.id;
    WriteText(cell.get(), c.id, u"12");
    EXPECT_EQ(ReadText(cell.get(), c.id), u"12") << c.id;
    EXPECT_EQ(ReadText(below.get(), c.id), c.unset) << "another cell keeps its default " << c.id;
  }
}

TEST_F(CellObjects, ACellShowsItsValueAndHandsItToAReceiver) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer cell(table->pGetColumn(1)->pCellObject(2));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(ReadText(cell.get(), 46), u"Nantes");
  CTypedValue target;
  // The receiver fills the value it was given by address, so target is declared first and outlives
  // it. This is the second way of reading, beside bGetProperty, and must give the same content.
  CTypedValueReceiver receiver(&target);
  ASSERT_TRUE(bGetPropertyBySwitch(cell.get(), 1, &receiver, nullptr));
  EXPECT_EQ(CTableColumn::TextOf(target), u"Nantes");
}

TEST_F(CellObjects, TheDirectReadsGiveTheStateAndThePlaceOfTheCell) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  CellPointer first(table->pGetColumn(0)->pCellObject(0));
  CellPointer second(table->pGetColumn(1)->pCellObject(0));
  ASSERT_TRUE(first && second);
  Write(second.get(), 22, 4);
  // Reads through a receiver instead of bGetProperty. The result starts at -1 so that a value
  // never delivered cannot pass for the state 0 expected of the first cell.
  const auto direct = [](ILanguageObject* cell, uint32_t id) {
    CTypedValue target;
    CTypedValueReceiver receiver(&target);
    EXPECT_TRUE(bGetPropertyBySwitch(cell, id, &receiver, nullptr)) << id;
    int32_t n = -1;
    target.nGetInt32(&n);
    return n;
  };
  EXPECT_EQ(direct(second.get(), 22), 4);
  EXPECT_EQ(direct(first.get(), 22), 0);
  EXPECT_EQ(direct(second.get(), 11), table->pGetColumn(1)->nWidth());
  // Comparing two left edges cancels whatever lies left of the first column, and the difference
  // must be exactly the width of column 0.
  EXPECT_EQ(direct(second.get(), 8) - direct(first.get(), 8), table->pGetColumn(0)->nWidth());
  // The top edge and the height are the cell's row's.
  CellPointer below(table->pGetColumn(1)->pCellObject(1));
  ASSERT_TRUE(below);
  const ui::Rect band = table->GetTableRowRect(1);
  EXPECT_EQ(direct(below.get(), 9), band.top);
  EXPECT_EQ(direct(below.get(), 10), band.Height());
  EXPECT_EQ(Read(below.get(), 10), band.Height());
  EXPECT_EQ(direct(below.get(), 9) - direct(second.get(), 9), table->GetTableRowRect(0).Height());
}

TEST_F(CellObjects, ACellsFontIsItsOwnOnceWrittenElseItsRows) {
  CTable* table = OpenTable(0);
  ASSERT_NE(table, nullptr);
  constexpr uint32_t kBold = 115, kItalic = 116;
  CellPointer cell(table->pGetColumn(1)->pCellObject(1));
  CellPointer beside(table->pGetColumn(0)->pCellObject(1));
  CellPointer detached(CIndexedObject54::pMake(nullptr, 0, 0));
  ASSERT_TRUE(cell && beside && detached);
  EXPECT_EQ(Read(cell.get(), kBold), 0);
  Write(cell.get(), kBold, 1);
  EXPECT_EQ(Read(cell.get(), kBold), 1);
  EXPECT_EQ(nFontWeight(table->pGetCellAttributes(1, 1, nullptr)->style.font), 700);
  // The italic change has to start from the cell's own font. Starting again from the row's would
  // lose the bold set before.
  Write(cell.get(), kItalic, 1);
  EXPECT_EQ(Read(cell.get(), kBold), 1) << "a second change keeps the first";
  EXPECT_EQ(Read(beside.get(), kBold), 0) << "the other cells keep their row's font";
  Write(detached.get(), kBold, 1);
  EXPECT_EQ(Read(detached.get(), kBold), 0) << "a detached cell has no font";
}

TEST_F(CellObjects, KindFiftyFourMakesADetachedCell) {
  InstallCellObjectKind();
  IFieldWindowPart* made = nullptr;
  ASSERT_EQ(nCreateObjectOfType(CIndexedObject54::kControlType, &made), 0);
  ASSERT_NE(made, nullptr);
  // The language object comes with a reference of its own. That is why the part can be released at
  // once and the cell still be used, then released separately at the end.
  ILanguageObject* cell = made->pGetLanguageObject();
  made->Release();
  EXPECT_EQ(cell->nGetControlType(), CIndexedObject54::kObjectKind);
  EXPECT_EQ(ReadText(cell, 0), u"");
  EXPECT_EQ(ReadText(cell, 1), u"");
  cell->nReleaseReference();
}

}  // namespace
