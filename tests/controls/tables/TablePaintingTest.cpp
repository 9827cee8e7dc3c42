// A window's field list holding a table with two stored columns: the table
// is opened in a headless window and paints its header and rows, compared
// with a golden picture (KP_UPDATE_GOLDENS=1 writes it anew; a mismatch
// leaves the actual picture in /tmp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/binarystream/BinaryStream.h"
#include "common/values/TypeCodes.h"
#include "controls/masks/durations/DurationMask.h"
#include "controls/masks/numbers/NumberMask.h"
#include "controls/standard/edit/Edit.h"
#include "controls/standard/options/CheckBoxCell.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/table/Table.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/tables/MachineValues.h"
#include "tests/controls/tables/TableFixture.h"
#include "tools/fixturekit/ListBoxDescriptionWriter.h"
#include "tools/fixturekit/TableColumnWriter.h"
#include "tools/fixturekit/TableDescriptionWriter.h"
#include "tools/fixturekit/WindowDescriptionWriter.h"

namespace {

using namespace testkinds;
using fixture::Bytes;
namespace ui = platform::ui;
namespace gdi = platform::gdi;

// A column of static text cells.
fixture::TableColumnEntry StaticColumn(const std::u16string& name, const std::u16string& title, int32_t width) {
  // The cell gets its own record, named after the column, so the column NOM holds a cell called
  // NOM_CELL. Tests go by the width given here: with 90 and then 80 pixels the first column fills
  // x 0 to 89 and the second 90 to 169.
  fixture::TableColumnSpec column;
  column.name = name;
  column.title = title;
  column.width = width;
  column.cellRecord = tabletest::StaticCell(name + u"_CELL");
  return {3, name, fixture::TableColumnRecord(column)};
}

// Gives a test an open window of 240 by 200 pixels, machine values bound for the length of the
// test, and the means to load a table into that window, photograph it and compare it with a stored
// picture. The window holds the table; a test works with the plain pointer that Load found and
// does not release it.
class TablePainting : public KindsTest {
 protected:
  void SetUp() override {
    // The headless display has to run before the window is opened, because Picture later copies
    // its pixels from that display's screen.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    KindsTest::SetUp();
    window_ = Make<CTestWindow>(kWindowKind);
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 240, 200}));
    machine_.Bind();
  }
  void TearDown() override {
    // The fields leave the window before the reference taken in SetUp is given back, and the
    // machine values are unbound before the base class takes its own set-up down, the reverse of
    // the order in SetUp.
    window_->ClearFields();
    window_->nReleaseReference();
    machine_.Unbind();
    KindsTest::TearDown();
  }
  // Builds the bytes of a field list with one table in it and has the window read them, so the
  // table is made by the real reading code. The result is null when no field named TABLE1 was read
  // or it is no CTable, which is why callers assert on it first. The table has no window of its
  // own yet: a test that paints, or needs live totals, calls bCreateFieldWindow afterwards.
  CTable* Load(int32_t horizontal = 0, bool checkColumn = false) {
    fixture::TablePartSpec part;
    part.horizontal = horizontal;
    part.columns = {StaticColumn(u"NOM", u"Nom", 90),
                    checkColumn ? tabletest::CheckColumn(u"ACTIF", 40) : StaticColumn(u"VILLE", u"Ville", 80)};
    fixture::FieldRecordSpec record;
    record.kind = CTable::kControlType;
    record.appearance = fixture::DefaultAppearanceRecord(CTable::kControlType);
    record.base.name = u"TABLE1";
    record.base.x = 10, record.base.y = 10, record.base.width = 200, record.base.height = 100;
    record.kindPart = fixture::ListBoxPart({});
    tablePart_ = fixture::TablePart(part);
    // The table's bytes follow the list box's bytes at the end of the record. The first test
    // relies on this order when it looks for tablePart_ at the very end of the written list.
    record.kindPart.insert(record.kindPart.end(), tablePart_.begin(), tablePart_.end());
    fixture::FieldListSpec list;
    list.entries.push_back({fixture::FieldRecord(record), {}, {}});
    const Bytes bytes = fixture::FieldList(list);
    CBinaryStream in;
    in.WriteBytes(bytes.data(), uint32_t(bytes.size()));
    // Goes back to the start, so that the reading below meets the bytes just written.
    in.bSetPosition(0);
    // These are EXPECT checks because Load returns a value: an ASSERT contains a plain return and
    // compiles only in a function returning void.
    EXPECT_TRUE(window_->ReadFieldList(in));
    EXPECT_TRUE(NoPendingError());
    return dynamic_cast<CTable*>(window_->pFindField(u"TABLE1"));
  }
  // A new column of edit cells of the input kind, its edit cell.
  static CEdit* AddEditColumn(CTable* table, const std::u16string& name, int32_t kind) {
    // The new column goes after the existing ones, so after Load it has index 2, the number the
    // tests then use. If no column was added, or its cell is no CEdit, the result is null and the
    // input kind is not set.
    CTableColumn* column = table->pAddColumn(name, CEdit::kControlType);
    auto* edit = column ? dynamic_cast<CEdit*>(column->pCell()) : nullptr;
    if (edit) edit->SetInputKind(kind);
    return edit;
  }
  // Photographs the client area of the table. Point (0, 0) of the result is the table's top left
  // client pixel, so tests can use the table's own rectangles as picture coordinates. A new
  // surface is made for each call, and a picture taken earlier does not change when the table is
  // painted again.
  std::shared_ptr<gdi::Surface> Picture(CTable* table) {
    // This marks the window and its children for repainting without painting at once. The paint
    // messages are handled in RunUntilIdle, so copying the screen before that call would show the
    // old state.
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    ui::ClientToScreen(table->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    auto picture = std::make_shared<gdi::Surface>(table->nClientWidth, table->nClientHeight, 32, false);
    for (int32_t y = 0; y < picture->Height(); ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) picture->Write(x, y, screen->Read(origin.x + x, origin.y + y));
    return picture;
  }
  // Returns 0 for equal pictures, the number of differing pixels for unequal ones, and -1 when the
  // golden is missing, has another size or could not be written. Callers expect exactly 0, so a
  // missing golden fails the test.
  int32_t DifferingFromGolden(const gdi::Surface& picture, const std::string& name) {
    const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/tables/goldens/" + name + ".png";
    // The presence of the variable decides, not its value: KP_UPDATE_GOLDENS=0 rewrites the
    // goldens too. In this mode no comparison takes place, and the result tells whether the
    // writing worked.
    if (std::getenv("KP_UPDATE_GOLDENS")) return platform::display::WritePng(picture, golden) ? 0 : -1;
    std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
    if (!expected || expected->Width() != picture.Width() || expected->Height() != picture.Height()) return -1;
    // The loop compares the whole value of each pixel, while the colour checks in the tests mask
    // it to its low 24 bits. Each comparison adds 0 or 1 to the sum.
    int32_t differing = 0;
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
    // The process number in the name keeps test processes that run side by side from overwriting
    // each other's picture.
    if (differing) platform::display::WritePng(picture, "/tmp/kp-table-" + std::to_string(getpid()) + "-" + name + ".png");
    return differing;
  }
  // A plain pointer whose reference is given back in TearDown.
  CTestWindow* window_ = nullptr;
  MachineValues machine_;
  // The table's own bytes as last built by Load, kept so that a test can compare them with what
  // the window writes back.
  Bytes tablePart_;
};

TEST_F(TablePainting, ATableFromItsDescriptionPaintsItsHeaderAndRows) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->nColumnCount(), 2);
  CBinaryStream out;
  ASSERT_TRUE(window_->WriteFieldList(out));
  // The table's block with its columns closes the written list.
  const Bytes written(out.pData(), out.pData() + out.nSize());
  // The size is asserted first because the next line steps back from the end by that many bytes,
  // which would leave the vector if the written list were shorter.
  ASSERT_GE(written.size(), tablePart_.size());
  EXPECT_EQ(Bytes(written.end() - std::ptrdiff_t(tablePart_.size()), written.end()), tablePart_);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}) table->nAddRowFromText(row);
  // The order on screen changes while the columns keep their widths: Ville's 80 pixels now take x
  // 0 to 79 and Nom's 90 take x 80 to 169.
  table->MoveColumnInOrder(0, 1);  // Ville first
  table->SetCurrentAndSelect(1);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  // The header band is the header face, the selected row the system's
  // highlight colour, and the columns' grid lines lie at 80 and 170.
  const int32_t row = table->nGetRowHeight(), header = table->headerHeight;
  EXPECT_EQ(picture->Read(picture->Width() - 2, 2) & 0xFFFFFF, 0xC0C0C0u);
  const uint32_t highlight = nColourToRgb(CTableAppearance::kSelectionBackground);
  // The colour has red in its low byte and the picture has red in its high byte, so the outer
  // bytes change places and green stays: 0x0000FF becomes 0xFF0000. The point lies one pixel below
  // the top edge of row 1, clear of the text.
  EXPECT_EQ(picture->Read(40, header + row + 1) & 0xFFFFFF,
            (highlight & 0xFF) << 16 | (highlight & 0xFF00) | (highlight >> 16 & 0xFF));
  // A grid line is the last pixel of its column, here 80 - 1 = 79 and 80 + 90 - 1 = 169. Row 2 is
  // read because it is not selected.
  EXPECT_EQ(picture->Read(79, header + 2 * row + 3) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(picture->Read(169, header + 2 * row + 3) & 0xFFFFFF, 0xC0C0C0u);
  EXPECT_EQ(DifferingFromGolden(*picture, "header-and-rows"), 0);
}

TEST_F(TablePainting, AGreyedRowDrawsItsTextInGrey) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon"}) table->nAddRowFromText(row);
  // Greys row 1 alone, so that row 0 serves as the control with black text.
  table->SetRowFlags(1, 0x80);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  // Counts of black and grey pixels in a row's band.
  auto count = [&](int32_t row, uint32_t colour) {
    // The band runs over the full width of the table. The count matches one exact colour, so the
    // light grey 0xC0C0C0 of the grid lines is not mistaken for the text's 0x808080.
    const ui::Rect band = table->GetTableRowRect(row);
    int32_t found = 0;
    for (int32_t y = band.top; y < band.bottom; ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) found += (picture->Read(x, y) & 0xFFFFFF) == colour;
    return found;
  };
  EXPECT_GT(count(0, 0x000000), 0);
  EXPECT_EQ(count(1, 0x000000), 0);
  EXPECT_GT(count(1, 0x808080), 0);
  // A table shown disabled draws every row in grey.
  table->SetState(CField::kGreyed);
  // The counting lambda holds the pointer by reference, so assigning the new picture here makes
  // the same lambda count in it.
  picture = Picture(table);
  EXPECT_EQ(count(0, 0x000000), 0);
  EXPECT_GT(count(0, 0x808080), 0);
}

// A pressed title is edged at its left and top too until the release; the
// other titles stay raised.
TEST_F(TablePainting, APressedTitleLooksPressedUntilItIsReleased) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  table->nAddRowFromText(u"Dupont\tParis");
  // Looks at one point on the title's left edge, at height 6, and one on its top edge, 20 pixels
  // in. Both must be dark grey. The second title starts at x = 90, the width of the first.
  auto edges = [&](const gdi::Surface& picture, int32_t left) {
    return (picture.Read(left, 6) & 0xFFFFFF) == 0x808080u && (picture.Read(left + 20, 0) & 0xFFFFFF) == 0x808080u;
  };
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  ASSERT_FALSE(edges(*picture, 90)) << "raised before the press";
  // The point (130, 5) lies inside the second title, which covers x 90 to 169. The state is
  // asserted next, so a press that missed the title stops the test before the pictures are judged.
  ui::SendMessage(table->hWnd(), ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MakeLParam(130, 5));
  ASSERT_EQ(table->headerMouseState, CTable::kHeaderTitlePressed);
  picture = Picture(table);
  EXPECT_TRUE(edges(*picture, 90)) << "the pressed title";
  EXPECT_FALSE(edges(*picture, 0)) << "the other title";
  ui::SendMessage(table->hWnd(), ui::WM_LBUTTONUP, 0, ui::MakeLParam(130, 5));
  picture = Picture(table);
  EXPECT_FALSE(edges(*picture, 90)) << "raised after the release";
}

// The titles of a table shown disabled, and an inactive column's title,
// are drawn in grey.
TEST_F(TablePainting, DisabledTitlesAreDrawnInGrey) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // One pixel is left out on every side of the title. A title's edge can have the same 0x808080 as
  // greyed text, as the test of the pressed title shows, and would otherwise be counted as text.
  auto ink = [&](const gdi::Surface& picture, int32_t left, int32_t right, uint32_t colour) {
    int32_t found = 0;
    for (int32_t y = 1; y < table->headerHeight - 1; ++y)
      for (int32_t x = left + 1; x < right - 1; ++x) found += (picture.Read(x, y) & 0xFFFFFF) == colour;
    return found;
  };
  // State 4 makes the column inactive. It is put back to 0 before the whole table is greyed, so
  // the later counts show the effect of the table's state alone.
  table->pGetColumn(1)->columnState = 4;
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  EXPECT_GT(ink(*picture, 0, 90, 0x000000), 0) << "an active title";
  EXPECT_EQ(ink(*picture, 90, 170, 0x000000), 0) << "the inactive column's title";
  EXPECT_GT(ink(*picture, 90, 170, 0x808080), 0);
  table->pGetColumn(1)->columnState = 0;
  table->SetState(CField::kGreyed);
  picture = Picture(table);
  EXPECT_EQ(ink(*picture, 0, 170, 0x000000), 0) << "a table shown disabled";
  EXPECT_GT(ink(*picture, 0, 90, 0x808080), 0);
}

// The sorted column's title shows the sort arrow at its top left: the
// down arrow (its widest row on top) for an ascending sort, the up arrow
// for a descending one; the other titles show none.
TEST_F(TablePainting, TheSortedColumnsTitleShowsTheSortArrowOfItsDirection) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Martin\tLyon", u"Dupont\tParis"}) table->nAddRowFromText(row);
  // Tests one point for pure black. The tests read it one pixel inside a title's left edge, so x =
  // 1 belongs to the first title and x = 91 to the second, which starts at 90.
  auto black = [](const gdi::Surface& picture, int32_t x, int32_t y) { return (picture.Read(x, y) & 0xFFFFFF) == 0; };
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  EXPECT_FALSE(black(*picture, 1, 2)) << "no arrow before a sort";
  // A key is a column and a direction, true for ascending, so this sorts by town. The rows come in
  // as Lyon, Paris and are already in that order; what the test looks at is the mark in the title.
  table->SortRows({{1, true}}, 0);
  picture = Picture(table);
  EXPECT_FALSE(black(*picture, 1, 2)) << "the first title is not sorted";
  // Two heights at the arrow's left corner tell the directions apart. The down arrow is wide at
  // the top, so y = 2 is black and y = 6 is not, because the shape has narrowed away from the
  // corner by then. The up arrow gives the opposite pair.
  EXPECT_TRUE(black(*picture, 91, 2)) << "the down arrow's top row";
  EXPECT_FALSE(black(*picture, 91, 6));
  EXPECT_EQ(DifferingFromGolden(*picture, "sorted-header"), 0);
  table->SortRows({{1, false}}, 0);
  picture = Picture(table);
  EXPECT_FALSE(black(*picture, 91, 2));
  EXPECT_TRUE(black(*picture, 91, 6)) << "the up arrow's bottom row";
}

// After a sort on two columns each title shows the arrow of its own key.
TEST_F(TablePainting, EachColumnOfAMultiColumnSortShowsItsOwnDirection) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Martin\tLyon", u"Dupont\tParis", u"Durand\tLyon"}) table->nAddRowFromText(row);
  auto black = [](const gdi::Surface& picture, int32_t x, int32_t y) { return (picture.Read(x, y) & 0xFFFFFF) == 0; };
  // The first key is the main one: towns ascending, and names descending among equal towns. The
  // two directions differ on purpose, since a table that marked both titles with the first key's
  // arrow would otherwise pass.
  table->SortRows({{1, true}, {0, false}}, CTable::kSortKeepsKeys);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  EXPECT_TRUE(black(*picture, 91, 2)) << "the towns ascending: the down arrow";
  EXPECT_FALSE(black(*picture, 91, 6));
  EXPECT_FALSE(black(*picture, 1, 2)) << "the names descending: the up arrow";
  EXPECT_TRUE(black(*picture, 1, 6));
  // The names' up arrow was black at (1, 6) just before, so this second sort has to remove the old
  // mark as well as set its own.
  table->SortRows({{1, true}}, CTable::kSortKeepsKeys);
  picture = Picture(table);
  EXPECT_FALSE(black(*picture, 1, 6)) << "a sort on one column leaves the others unmarked";
}

TEST_F(TablePainting, AHorizontalTableShowsItsHeaderOnTheLeftAndItsRowsAsColumns) {
  CTable* table = Load(1);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->horizontal, 1);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon"}) table->nAddRowFromText(row);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  const int32_t header = table->headerHeight;
  // In a horizontal table headerHeight is the width of the band on the left. The point near the
  // bottom shows that the band runs on down the table.
  EXPECT_EQ(picture->Read(2, picture->Height() - 2) & 0xFFFFFF, 0xC0C0C0u) << "the header runs down the left";
  // A column's width counts downwards here: the first column takes y 0 to 89, and its line is the
  // last of these pixels. The x lies just past the header, inside the first row.
  EXPECT_EQ(picture->Read(header + 3, 89) & 0xFFFFFF, 0xC0C0C0u) << "the first column's grid line";
  EXPECT_EQ(DifferingFromGolden(*picture, "horizontal"), 0);
}

TEST_F(TablePainting, ACheckBoxColumnDrawsACheckedOrAnEmptySquareInEachRow) {
  CTable* table = Load(0, true);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(dynamic_cast<CCheckBoxCell*>(table->pGetColumn(1)->pCell()), nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\t1", u"Martin\t0"}) table->nAddRowFromText(row);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  // The square stands centred in the 40 pixels after the first column.
  const int32_t row = table->nGetRowHeight(), header = table->headerHeight;
  // Counts black pixels in a strip 13 pixels wide, x 103 to 115, the middle of the check column's
  // 90 to 129. The last pixel line of the row is left out because the grid line lies there.
  auto ink = [&](int32_t line) {
    int32_t dark = 0;
    const int32_t top = header + line * row;
    for (int32_t y = top; y < top + row - 1; ++y)
      for (int32_t x = 90 + 13; x < 90 + 26; ++x) dark += (picture->Read(x, y) & 0xFFFFFF) == 0;
    return dark;
  };
  const int32_t checked = ink(0), empty = ink(1);
  // The empty square is measured first, as the check mark is then proved by the extra black
  // pixels. The margin of 3 keeps a stray pixel from passing for a mark.
  EXPECT_GT(empty, 20) << "the empty square's frame";
  EXPECT_GT(checked, empty + 3) << "and the check mark";
}

TEST_F(TablePainting, TheTableClipsItsChildWindowsAndDeclaresItsElementLists) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // With this style the table's painting leaves out the area of its child windows and does not
  // draw over them.
  EXPECT_NE(uint32_t(ui::WindowWord(table->hWnd(), ui::GWL_STYLE)) & ui::WS_CLIPCHILDREN, 0u);
  // The id 14 is held by list 0 and not by list 1, so an answer that looked at the id without the
  // list would fail.
  const struct {
    uint32_t id, list;
    bool held;
  } cases[] = {{14, 0, true}, {230, 0, true}, {26, 0, false}, {45, 1, true}, {153, 1, true}, {14, 1, false}};
  for (const auto& c : cases) EXPECT_EQ(table->bInElementList(c.id, c.list), c.held) << c.id << " " << c.list;
}

TEST_F(TablePainting, TheListsRowForAnOwnerIsNotDrawnWithAnotherKindsPainter) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  table->nAddRowFromText(u"Dupont\tParis");
  constexpr uint32_t kDrawRowForOwner = 1739;
  const ui::Rect rect{0, 0, 100, 16};
  EXPECT_EQ(ui::SendMessage(table->hWnd(), kDrawRowForOwner, 0, int32_t(uintptr_t(&rect))), 0);
}

}  // namespace

namespace {

// The band shows the count of the second column with its caption before
// it, between grid lines; the first column asks for nothing and is blank.
TEST_F(TablePainting, TheTotalsAreaShowsTheShownTotalsUnderTheRows) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // Martin's town is empty on purpose. The count covers filled cells, not rows, so three rows have
  // to give 2.
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\t", u"Bernard\tNantes"}) table->nAddRowFromText(row);
  table->calculationRows = 1;
  // Bit n asks for operation n, with 0 the sum, 1 the count and 2 the average. The value 2 is bit
  // 1, the count, and its result is found in calculation[1] at the column's index.
  table->pGetColumn(1)->calculationBits = 2;
  table->calculation[1].caption = u"Nombre";
  table->RecalculateAll();
  int32_t count = -1;
  // nGetInt32 answers 0 when the value could be read as an integer, hence the comparison with 0.
  // The count starts at -1, so that an untouched variable is not taken for a result.
  ASSERT_EQ(table->calculation[1].cells.at(1).value.nGetInt32(&count), 0);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(table->bTotalsRowShown(1));
  EXPECT_FALSE(table->bTotalsRowShown(0));
  const ui::Rect area = table->TotalsRect();
  // The 2 extra pixels are the grid line above the row and the one below it, both read further
  // down.
  EXPECT_EQ(area.Height(), table->nRowHeightOf(CTable::kCountRow) + 2);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  auto ink = [&](int32_t left, int32_t right) {
    int32_t dark = 0;
    for (int32_t y = area.top + 1; y < area.bottom - 1; ++y)
      for (int32_t x = left; x < right; ++x) dark += (picture->Read(x, y) & 0xFFFFFF) == 0;
    return dark;
  };
  EXPECT_EQ(picture->Read(40, area.top) & 0xFFFFFF, 0xC0C0C0u) << "the grid line above";
  EXPECT_EQ(picture->Read(40, area.bottom - 1) & 0xFFFFFF, 0xC0C0C0u) << "the grid line below";
  // The ranges end before the columns' grid lines at 89 and 169. The caption belongs to the count
  // but stands in the first column, which has no total of its own.
  EXPECT_GT(ink(0, 89), 0) << "the caption";
  EXPECT_GT(ink(90, 169), 0) << "the count";
  EXPECT_EQ(DifferingFromGolden(*picture, "totals"), 0);
  // A hidden count leaves the band.
  table->pGetColumn(1)->hiddenCalculationBits = 2;
  // The count is still asked for but its bit is hidden as well. As it was the one total of the
  // table, no band is left and its height falls to 0.
  EXPECT_FALSE(table->bHasShownColumnCalculation());
  EXPECT_EQ(table->nTotalsHeight(), 0);
}

// A band that follows the rows is painted right under the last row, and
// the docked place at the bottom stays empty.
TEST_F(TablePainting, TheTotalsBandFollowingTheRowsIsPaintedUnderTheLastRow) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\t"}) table->nAddRowFromText(row);
  table->calculationRows = 1;
  // With 0 the band follows the rows instead of keeping its place at the bottom of the table.
  table->bandSeparate = 0;
  table->pGetColumn(1)->calculationBits = 2;
  table->RecalculateAll();
  const ui::Rect band = table->CalculationBandRect();
  ASSERT_EQ(band.top, table->GetTableRowRect(1).bottom);
  // This band is one pixel taller than the docked one, whose extra is 2.
  ASSERT_EQ(band.Height(), table->nRowHeightOf(CTable::kCountRow) + 3);
  // The two places must not overlap, or the later search for black pixels below the band could not
  // show that the docked place stays empty.
  ASSERT_LT(band.bottom, table->TotalsRect().top) << "the docked place lies lower";
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  auto ink = [&](int32_t top, int32_t bottom) {
    int32_t dark = 0;
    for (int32_t y = top; y < bottom; ++y)
      for (int32_t x = 90; x < 169; ++x) dark += (picture->Read(x, y) & 0xFFFFFF) == 0;
    return dark;
  };
  EXPECT_GT(ink(band.top + 1, band.bottom - 1), 0) << "the count under the rows";
  EXPECT_EQ(ink(band.bottom, table->nTableHeight()), 0) << "nothing at the bottom";
  EXPECT_EQ(picture->Read(40, band.top) & 0xFFFFFF, 0xC0C0C0u) << "the grid line above";
  // Without rows no band is shown.
  table->DeleteAll();
  // The test reads the band's rectangle again after the rows are gone; its height of 0 is how the
  // table says that there is no band to paint.
  EXPECT_EQ(table->CalculationBandRect().Height(), 0);
}

// The totals take the even rows' background, and their text is grey in a
// table shown disabled.
TEST_F(TablePainting, TheTotalsTakeTheEvenRowsLookAndGreyWithTheTable) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon"}) table->nAddRowFromText(row);
  table->calculationRows = 1;
  table->pGetColumn(1)->calculationBits = 2;
  table->RecalculateAll();
  const ui::Rect area = table->TotalsRect();
  auto ink = [&](const gdi::Surface& picture, uint32_t colour) {
    int32_t found = 0;
    for (int32_t y = area.top + 1; y < area.bottom - 1; ++y)
      for (int32_t x = 91; x < 168; ++x) found += (picture.Read(x, y) & 0xFFFFFF) == colour;
    return found;
  };
  // The greyed state is looked at first and then taken back with kActive, so that the black count
  // at the end also proves that the text returns to its normal colour.
  table->SetState(CField::kGreyed);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  EXPECT_EQ(ink(*picture, 0x000000), 0) << "no black text";
  EXPECT_GT(ink(*picture, 0x808080), 0) << "the count in grey";
  table->SetState(CField::kActive);
  // Style 0 is that of the even rows. The value has red in its low byte, so 0x00FFFF is red and
  // green, yellow, and the picture reads it as 0xFFFF00.
  table->Appearance().RowStyle(0).nBackColour = 0x00FFFF;
  picture = Picture(table);
  // The first column asks for no total and no caption is set, so x = 40 shows bare background. The
  // next check looks at the second column, since a cell that holds a total must take the colour
  // too.
  EXPECT_EQ(picture->Read(40, area.top + 3) & 0xFFFFFF, 0xFFFF00u) << "an empty cell's background";
  EXPECT_GT(ink(*picture, 0xFFFF00), 0) << "behind the count";
  EXPECT_GT(ink(*picture, 0x000000), 0) << "the count in black";
}

// A text column asking for a sum shows none, and the caption of the sums
// takes the room up to the first column that shows one.
TEST_F(TablePainting, ATextColumnAskingForASumShowsNoneAndLeavesTheCaptionItsRoom) {
  CTable* table = Load(0, true);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"12\t1", u"30\t1"}) table->nAddRowFromText(row);
  table->calculationRows = 1;
  // Both columns ask for the sum, bit 0. The first holds the texts 12 and 30, which look like
  // numbers, but its cells are static text, so it gets no sum; the ticks 1 and 1 do.
  table->pGetColumn(0)->calculationBits = table->pGetColumn(1)->calculationBits = 1;
  table->RecalculateAll();
  ASSERT_TRUE(table->bTotalsRowShown(0));
  const ui::Rect area = table->TotalsRect();
  // The picture is taken inside the lambda, unlike in the other tests, so a call after the caption
  // is set sees the new painting.
  auto ink = [&](int32_t left, int32_t right) {
    std::shared_ptr<gdi::Surface> picture = Picture(table);
    int32_t dark = 0;
    for (int32_t y = area.top + 1; y < area.bottom - 1; ++y)
      for (int32_t x = left; x < right; ++x) dark += (picture->Read(x, y) & 0xFFFFFF) == 0;
    return dark;
  };
  EXPECT_EQ(ink(0, 89), 0) << "no sum of the names";
  EXPECT_GT(ink(90, 129), 0) << "the sum of the ticks";
  // The first column was found blank before the caption was given, so the black pixels counted now
  // can come from nothing but the caption. Setting it needs no recalculation.
  table->calculation[0].caption = u"Total";
  EXPECT_GT(ink(0, 89), 0) << "the caption";
}

// A totals row of automatic height takes one line of text when rows are
// tall enough for two, else the row height; a height of its own stands.
TEST_F(TablePainting, ATotalsRowOfAutomaticHeightIsAsCompactAsItsText) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // A height of -1 stands for automatic; the last lines of the test replace it with a fixed 44.
  ASSERT_EQ(table->calculation[1].height, -1);
  CTypedValue height;
  height.SetInt32(12);
  // This property sets the height of the rows. At 12 the totals row simply takes the 12. At 60 two
  // lines would fit, so the totals row shrinks to one line, which must be less than half of the
  // 60.
  table->SetProperty81(&height);
  EXPECT_EQ(table->nRowHeightOf(CTable::kCountRow), 12) << "no room for two lines";
  height.SetInt32(60);
  table->SetProperty81(&height);
  const int32_t compact = table->nRowHeightOf(CTable::kCountRow);
  EXPECT_GT(compact, 2);
  EXPECT_LT(compact, 30) << "one line";
  // The rows are still 60 high here, so the answer 44 shows that a height of its own wins over
  // both automatic rules.
  table->calculation[1].height = 44;
  EXPECT_EQ(table->nRowHeightOf(CTable::kCountRow), 44);
}

// A numeric column's totals are shown through its own mask, widened to
// 17 digits for the sum (a count has its own); a text column, and a mask
// given by its predefined number, leave the default mask.
TEST_F(TablePainting, ANumericColumnsTotalsShowThroughItsOwnMask) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // The edit column comes third, at index 2, after the two static columns of Load. Its kind and
  // mask are set before the rows are added.
  CEdit* edit = AddEditColumn(table, u"PRIX", CEdit::kCurrency);
  ASSERT_NE(edit, nullptr);
  CTableColumn* price = table->pGetColumn(2);
  CTypedValue mask;
  mask.SetString(u"9 999,99");
  edit->ApplyMask(mask, nullptr, u"", 0);
  for (const char16_t* row : {u"Dupont\tParis\t0.1", u"Martin\tLyon\t0.2"}) table->nAddRowFromText(row);
  price->calculationBits = 1;
  std::vector<STableAccumulator> sum = table->TotalsAccumulators(2);
  ASSERT_EQ(sum.size(), 1u);
  ASSERT_TRUE(table->bCompute(sum));
  // The text taken from a total is plain, 0.3 with a point, whatever the column's mask looks like.
  // The comma and the second decimal come from the mask in FormatForDisplay.
  std::u16string shown, text = CTable::TotalValueText(sum[0].value);
  table->GetDisplayMask(0, 2, &shown);
  EXPECT_EQ(shown, u"99 999 999 999 999 999,99");
  // A copy of the text goes in because the same variable receives the result; without it the
  // formatting would read a string that it is writing.
  CNumberMask(shown).FormatForDisplay(std::u16string(text), &text);
  EXPECT_EQ(text, u"0,30") << "the sum as its column shows amounts";
  table->GetDisplayMask(1, 2, &shown);
  EXPECT_EQ(shown, u"999 999 999 999 999");
  table->GetDisplayMask(0, 1, &shown);
  EXPECT_EQ(shown, u"") << "a text column";
  // The mask may be a text or a number. With a number, GetDisplayMask gives an empty text,
  // although the same column had a widened mask a few lines above.
  mask.SetInt32(3);
  edit->MaskValue = mask;
  table->GetDisplayMask(0, 2, &shown);
  EXPECT_EQ(shown, u"") << "a predefined mask";
}

// A value that a section of its column's display mask colours is drawn
// in that colour; other values, and empty cells, keep the row's colour.
TEST_F(TablePainting, AValueTheColumnsMaskColoursIsDrawnInThatColour) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  CEdit* edit = AddEditColumn(table, u"SOLDE", CEdit::kNumeric);
  ASSERT_NE(edit, nullptr);
  CTypedValue mask;
  // The sections are divided by a semicolon: the first serves 7, the second, with its colour,
  // serves -5. The colour name in brackets is not part of the shown text.
  mask.SetString(u"9 999;[red]-9 999");
  edit->ApplyMask(mask, nullptr, u"", 0);
  for (const char16_t* row : {u"Dupont\tParis\t-5", u"Martin\tLyon\t7", u"Petit\tNice\t"}) table->nAddRowFromText(row);
  constexpr uint32_t kRed = 0x0000FF;
  // The style is asked for directly and nothing is painted, so the test needs no window for the
  // table.
  EXPECT_EQ(table->pGetCellStyle(nullptr, 0, 2, false)->nFontColour, kRed);
  for (int32_t row : {1, 2})
    EXPECT_EQ(table->pGetCellStyle(nullptr, row, 2, false)->nFontColour, table->pGetRowTextStyle(row)->nFontColour) << row;
  EXPECT_EQ(table->pGetCellStyle(nullptr, 0, 1, false)->nFontColour, table->pGetRowTextStyle(0)->nFontColour)
      << "a text column";
  // The red must be in a style of the cell. If pGetCellStyle wrote it into the style of the row,
  // the neighbouring cells would turn red as well, so the row's style is read again after the
  // cell's.
  EXPECT_EQ(table->pGetRowTextStyle(0)->nFontColour == kRed, false) << "the row's own colour is left";
}

// Sums are kept in their column's type, small integers as 4-byte ones;
// an average of integers is divided as a real, and one over no value
// keeps its sum.
TEST_F(TablePainting, TotalsAreKeptInTheTypeOfTheirColumn) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  // Each case gives two cells and the expected type and text of sum and average. The integers 1
  // and 2 sum to 3 as a 4-byte integer and average to 1.5 as a real, while amounts stay amounts:
  // 0.3 / 2 = 0.15. With two empty cells there is nothing to divide by, so the average remains the
  // integer 0.
  const struct {
    const char* what;
    int32_t kind;
    uint16_t valueType;
    const char16_t* cells[2];
    uint16_t sumType, averageType;
    const char16_t *sum, *average;
  } cases[] = {
      {"2-byte integers", CEdit::kNumeric, kTypeInt16, {u"1", u"2"}, kTypeInt32, kTypeReal64, u"3", u"1.5"},
      {"4-byte integers", CEdit::kNumeric, kTypeInt32, {u"-7", u"3"}, kTypeInt32, kTypeReal64, u"-4", u"-2"},
      {"amounts", CEdit::kCurrency, kTypeCurrency, {u"0.1", u"0.2"}, kTypeCurrency, kTypeCurrency, u"0.3", u"0.15"},
      {"no value", CEdit::kNumeric, kTypeInt32, {u"", u""}, kTypeInt32, kTypeInt32, u"0", u"0"},
  };
  int32_t number = 0;
  for (const auto& c : cases) {
    CEdit* edit = AddEditColumn(table, u"N" + std::u16string(1, char16_t(u'0' + number++)), c.kind);
    ASSERT_NE(edit, nullptr) << c.what;
    // The value type is set before the cells are written and before the totals are asked for, as
    // these take their own type from it.
    edit->nValueType = c.valueType;
    const int32_t at = table->nColumnCount() - 1;
    CTableColumn* column = table->pGetColumn(at);
    while (table->nGetRowCount() < 2) table->nAddRowFromText(u"");
    for (int32_t row = 0; row < 2; ++row) ASSERT_TRUE(table->bWriteCellText(at, row, c.cells[row])) << c.what;
    // 5 is bits 0 and 2, sum and average without the count, so the list has two entries and the
    // average is at index 1. Columns of earlier cases keep their bits but stay out, because the
    // request names one column.
    column->calculationBits = 5;
    std::vector<STableAccumulator> totals = table->TotalsAccumulators(at);
    ASSERT_EQ(totals.size(), 2u) << c.what;
    ASSERT_TRUE(table->bCompute(totals)) << c.what;
    EXPECT_EQ(totals[0].value.nLowType(), c.sumType) << c.what;
    EXPECT_EQ(CTableColumn::TextOf(totals[0].value), c.sum) << c.what;
    EXPECT_EQ(totals[1].value.nLowType(), c.averageType) << c.what;
    EXPECT_EQ(CTableColumn::TextOf(totals[1].value), c.average) << c.what;
  }
}

// A duration column, though its values are texts, sums and averages its
// durations and shows them through its own duration mask; measured, it
// takes the widest duration.
TEST_F(TablePainting, ADurationColumnTotalsItsDurations) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ASSERT_NE(AddEditColumn(table, u"DUREE", CEdit::kDuration), nullptr);
  CTableColumn* time = table->pGetColumn(2);
  constexpr int64_t kMinute = 60000;
  for (int64_t minutes : {90, 30}) {
    // The cell takes the stored text of a duration, which StoredText makes from milliseconds: 90
    // minutes are 5,400,000.
    const std::u16string row = u"Dupont\tParis\t" + CDurationMask::StoredText(minutes * kMinute);
    table->nAddRowFromText(row.c_str());
  }
  time->calculationBits = 7;
  ASSERT_TRUE(table->bShowsTotal(*time, 0));
  std::vector<STableAccumulator> totals = table->TotalsAccumulators(2);
  ASSERT_EQ(totals.size(), 3u);
  ASSERT_TRUE(table->bCompute(totals));
  // 90 and 30 minutes give a sum of 120 minutes, a count of 2 and an average of 120 / 2 = 60
  // minutes. The middle value is a plain number, not a time, so the loop reads it as an integer.
  const int64_t expected[] = {120 * kMinute, 2, 60 * kMinute};
  for (int32_t operation = 0; operation < 3; ++operation) {
    const CTypedValue& value = totals[size_t(operation)].value;
    int64_t milliseconds = 0;
    if (operation == 1) {
      int32_t count = 0;
      ASSERT_EQ(value.nGetInt32(&count), 0);
      milliseconds = count;
    } else {
      ASSERT_EQ(value.nLowType(), kTypeDuration) << operation;
      // A duration lies in the value's data as 8 bytes of milliseconds. They are copied out rather
      // than read through a cast pointer, which needs no alignment of the data.
      std::memcpy(&milliseconds, value.pData(), sizeof milliseconds);
    }
    EXPECT_EQ(milliseconds, expected[operation]) << operation;
  }
  std::u16string mask;
  table->GetDisplayMask(0, 2, &mask);
  EXPECT_EQ(mask, CDurationMask::kDefaultMask);
  EXPECT_EQ(CTable::TotalShownText(totals[0].value, mask), CDurationMask::FormatDuration(120 * kMinute, mask, false));
  table->GetDisplayMask(1, 2, &mask);
  EXPECT_EQ(mask, u"999 999 999 999 999") << "a count keeps its own";
  // Measuring belongs to a table without a window, so the window is destroyed first. The
  // accumulators computed above are used again, and their real results are replaced by the widest
  // duration and by 999 for the count.
  ui::DestroyWindow(table->hWnd());
  ASSERT_TRUE(table->bSetMeasureValues(totals));
  int64_t widest = 0;
  ASSERT_EQ(totals[0].value.nLowType(), kTypeDuration);
  std::memcpy(&widest, totals[0].value.pData(), sizeof widest);
  EXPECT_EQ(widest, CDurationMask::nReadStored(u"00095959990"));
  EXPECT_EQ(CTableColumn::TextOf(totals[1].value), u"999");
}

// Without a window of its own the totals are only measured.
TEST_F(TablePainting, ATableWithoutItsWindowGetsThePlaceholderInEveryTotal) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  table->nAddRowFromText(u"1\tParis");
  // Bits 0 and 2 here and bit 1 below make three requests. The first column is static text, yet
  // its sum and average are listed: TotalsAccumulators goes by the bits, not by whether a total
  // can be shown.
  table->pGetColumn(0)->calculationBits = 5;
  table->pGetColumn(1)->calculationBits = 2;
  std::vector<STableAccumulator> accumulators = table->TotalsAccumulators();
  ASSERT_EQ(accumulators.size(), 3u);
  EXPECT_TRUE(table->bSetMeasureValues(accumulators));
  // The towns would give a count of 1. That the text is 999 after this call as well shows that
  // bCompute leaves the placeholder in place while there is no window.
  EXPECT_TRUE(table->bCompute(accumulators));
  for (STableAccumulator& accumulator : accumulators) EXPECT_EQ(CTableColumn::TextOf(accumulator.value), u"999");
}

// The requests come operation by operation, columns in order within each.
TEST_F(TablePainting, TheTotalsOfOneColumnComeInTheOrderSumCountAverage) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  table->pGetColumn(0)->calculationBits = 7;
  table->pGetColumn(1)->calculationBits = 3;
  const std::vector<STableAccumulator> all = table->TotalsAccumulators();
  // Pairs of column and operation. The last one stands alone because 3 asks the second column for
  // sum and count, but not for the average.
  const std::pair<int32_t, int32_t> expected[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}};
  // The sizes are asserted before the loop, which uses the index of one list to read the other.
  ASSERT_EQ(all.size(), std::size(expected));
  for (size_t i = 0; i < all.size(); ++i)
    EXPECT_EQ(std::make_pair(all[i].column, all[i].operation), expected[i]) << i;
  const std::vector<STableAccumulator> second = table->TotalsAccumulators(1);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].operation, 0);
  EXPECT_EQ(second[1].operation, 1);
  table->pGetColumn(0)->calculationBits = table->pGetColumn(1)->calculationBits = 0;
  EXPECT_TRUE(table->TotalsAccumulators().empty());
}

// Recalculating one column leaves the others' totals as they were; the
// refresh message recalculates them all and clears the pending mark.
TEST_F(TablePainting, RecalculatingOneColumnLeavesTheOtherTotals) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  table->nAddRowFromText(u"1\tParis");
  table->calculationRows = 1;
  table->pGetColumn(0)->calculationBits = 2;
  table->pGetColumn(1)->calculationBits = 2;
  table->RecalculateAll();
  // The second row is added after the totals were taken, so both counts are out of date at 1 and
  // it can be seen which of them a recalculation touches.
  table->nAddRowFromText(u"2\tNantes");
  auto count = [&](int32_t column) {
    int32_t n = -1;
    EXPECT_EQ(table->calculation[1].cells.at(size_t(column)).value.nGetInt32(&n), 0);
    return n;
  };
  // The queue has not run since the row was added, so a waiting refresh message cannot have
  // changed the first column's count before it is read.
  table->Recalculate(1);
  EXPECT_EQ(count(0), 1);
  EXPECT_EQ(count(1), 2);
  // This sets the mark and leaves the work to a message. The totals change when RunUntilIdle
  // handles it, which is also when the mark goes back to 0.
  table->MarkCalculationsStale();
  EXPECT_EQ(table->recomputePending, 1);
  ui::RunUntilIdle();
  EXPECT_EQ(count(0), 2);
  EXPECT_EQ(table->recomputePending, 0);
}

// Suspended calculations keep their values and stay pending; without a
// window nothing is recalculated.
TEST_F(TablePainting, ASuspendedOrWindowlessTableKeepsItsTotals) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  table->nAddRowFromText(u"1\tParis");
  table->calculationRows = 1;
  table->pGetColumn(1)->calculationBits = 2;
  // RecalculateAll works without a window and stores the count 1. Recalculate(-1), which stands
  // for all columns, does not: two rows are there by then, and the count stays 1.
  table->RecalculateAll();
  table->nAddRowFromText(u"2\tNantes");
  int32_t n = -1;
  table->Recalculate(-1);
  ASSERT_EQ(table->calculation[1].cells.at(1).value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 1) << "no window";
  // The suspension is set before the window is created, so that neither the creation nor the
  // messages handled after it can bring the count up to 2.
  table->calculationsSuspended = 1;
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  table->Recalculate(-1);
  ASSERT_EQ(table->calculation[1].cells.at(1).value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 1) << "suspended";
  EXPECT_EQ(table->recomputePending, 1);
  // Ending the suspension is followed by an explicit Recalculate, which now finds a window and no
  // suspension, counts both towns and clears the pending mark.
  table->calculationsSuspended = 0;
  table->Recalculate(-1);
  ASSERT_EQ(table->calculation[1].cells.at(1).value.nGetInt32(&n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(table->recomputePending, 0);
}

TEST(TableTotalsMask, EachOperationTakesItsMask) {
  // Operation 1, the count, ignores the column's mask. For the others a named mask passes
  // unchanged, and a digit mask grows on the left: -9 990,00 F keeps its sign, its spaces between
  // groups, its final 0, its decimals and its suffix, while 999,99 has no groups and gets none. A
  // mask that has 17 integer digits, or is empty, stays as it is.
  const struct {
    int32_t operation;
    const char16_t* column;
    const char16_t* mask;
  } cases[] = {
      {1, u"", u"999 999 999 999 999"},
      {1, u"MoneySystemMask$", u"999 999 999 999 999"},
      {1, u"999,99", u"999 999 999 999 999"},
      {0, u"MoneySystemMask", u"MoneySystemMask"},
      {2, u"MoneySystemMask", u"MoneySystemMask"},
      {0, u"MoneySystemMask$", u"MoneySystemMask$"},
      {2, u"DiskSize", u"DiskSize"},
      // Sums and averages widen a mask to 17 integer digits.
      {0, u"999,99", u"99999999999999999,99"},
      {2, u"-9 990,00 F", u"-99 999 999 999 999 990,00 F"},
      {0, u"99 999 999 999 999 999", u"99 999 999 999 999 999"},
      {0, u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(CTable::TotalsMask(c.operation, c.column), c.mask) << c.operation;
}

TEST(TableTotalsText, SumsAndCountsGiveTheTextTheirMaskFormats) {
  CTypedValue value;
  value.SetInt32(-12);
  EXPECT_EQ(CTable::TotalValueText(value), u"-12");
  double half = 2.5;
  // The real number is handed over as raw bytes: the buffer has the full size of a value's data,
  // is zeroed, and the 8 bytes of the number go to its start.
  uint8_t data[kTypedValueDataSize] = {};
  std::memcpy(data, &half, sizeof half);
  value.AttachRaw(kTypeReal64, data);
  EXPECT_EQ(CTable::TotalValueText(value), u"2.5");
  // A total may also hold a text, as the placeholder 999 of a measured table does, and that text
  // is given back unchanged.
  value.SetString(u"999");
  EXPECT_EQ(CTable::TotalValueText(value), u"999");
}

}  // namespace

namespace {

// Scrolled to the second row of a cell merged down over two rows, the
// table still paints the cell's lower half at the top of its rows.
TEST_F(TablePainting, AMergedCellScrolledHalfOutOfViewIsStillPainted) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  // Twelve rows are more than the table's 100 pixels can show, so it can be scrolled down by one
  // row.
  for (int32_t row = 0; row < 12; ++row) table->nAddRowFromText(u"Dupont\tParis");
  table->MergeCell(0, 0, CTable::kMergeDown);
  CTypedValue red;
  red.SetInt32(0x0000FF);
  // The arguments after the attribute are the row and then the column. Attribute 21 is the cell's
  // background, and 0x0000FF is red, read from the picture as 0xFF0000.
  table->SetCellAttribute(21, 0, 0, red);
  table->ScrollToRow(1);
  ASSERT_EQ(table->nFirstVisibleRow(), 1);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  const ui::Rect first = table->GetTableRowRect(1);
  // Row 1 has no colour of its own in this column. The red belongs to the cell of row 0, now above
  // the visible rows, so the painting has to look back to the row where the merge starts.
  EXPECT_EQ(picture->Read(40, first.top + 3) & 0xFFFFFF, 0xFF0000u) << "the merged cell's lower half";
  EXPECT_EQ(picture->Read(120, first.top + 3) & 0xFFFFFF, 0xFFFFE8u) << "its row's other cell";
}

// A cell merged with the next column is painted across both without the
// line between them; a cell given its own background shows it; the odd
// rows show their own background.
TEST_F(TablePainting, AMergedCellSpansItsColumnsAndACellShowsItsOwnColour) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont et Durand\t", u"Martin\tLyon", u"Bernard\tNantes"}) table->nAddRowFromText(row);
  // The text of row 0 goes with an empty second cell, so the merged cell has both columns' 170
  // pixels for it.
  table->MergeCell(0, 0, CTable::kMergeRight);
  CTypedValue red;
  red.SetInt32(0x0000FF);
  table->SetCellAttribute(21, 2, 1, red);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  const int32_t row = table->nGetRowHeight(), header = table->headerHeight;
  // x = 89 is where the first column's line would be. The same x is read again in row 1, which is
  // not merged, to show that the line is missing from the merged cell alone.
  EXPECT_EQ(picture->Read(89, header + 3) & 0xFFFFFF, 0xFFFFFFu) << "no column line inside the merged cell";
  EXPECT_EQ(picture->Read(169, header + 3) & 0xFFFFFF, 0xC0C0C0u) << "the line after it";
  EXPECT_EQ(picture->Read(89, header + row + 3) & 0xFFFFFF, 0xC0C0C0u) << "the next row has its line";
  EXPECT_EQ(picture->Read(100, header + row + 3) & 0xFFFFFF, 0xFFFFE8u) << "the odd row's background";
  EXPECT_EQ(picture->Read(165, header + 2 * row + 3) & 0xFFFFFF, 0xFF0000u) << "the cell's own colour";
  EXPECT_EQ(picture->Read(40, header + 2 * row + 3) & 0xFFFFFF, 0xFFFFFFu) << "its row's other cell";
  EXPECT_EQ(DifferingFromGolden(*picture, "merged-and-coloured"), 0);
}

}  // namespace

namespace {

// A hidden row between two shown rows leaves them in different colours:
// the row after it takes the odd rows' background.
TEST_F(TablePainting, AHiddenRowKeepsTheShownRowsAlternating) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes", u"Petit\tLille"})
    table->nAddRowFromText(row);
  // The shown rows are 0, 2 and 3 and take the places 0, 1 and 2. The colour follows the place, so
  // row 2 is an odd one and row 3 an even one, the reverse of what their numbers say.
  table->SetRowHidden(1, true);
  ASSERT_EQ(table->GetTableRowRect(2).top, table->GetTableRowRect(0).bottom);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  auto background = [&](int32_t row) { return picture->Read(120, table->GetTableRowRect(row).top + 2) & 0xFFFFFF; };
  EXPECT_EQ(background(0), 0xFFFFFFu) << "the even rows' background";
  EXPECT_EQ(background(2), 0xFFFFE8u) << "the odd rows' background after the hidden row";
  EXPECT_EQ(background(3), 0xFFFFFFu);
}

// The colours follow the shown rows wherever the table is scrolled: the
// first row shown after a hidden row stays an odd one.
TEST_F(TablePainting, AScrollPastAHiddenRowKeepsEachRowsColour) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (int32_t row = 0; row < 40; ++row) table->nAddRowFromText(u"Dupont\tParis");
  table->SetRowHidden(1, true);
  // Row 2 is now at the top of the view but is still the second shown row of the table. Counting
  // places from the top of the view, or using the row's number, would both give it the even rows'
  // white.
  table->nSetFirstVisibleRow(2);
  ASSERT_EQ(table->nFirstVisibleRow(), 2);
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  auto background = [&](int32_t row) { return picture->Read(120, table->GetTableRowRect(row).top + 2) & 0xFFFFFF; };
  EXPECT_EQ(background(2), 0xFFFFE8u) << "the odd rows' background";
  EXPECT_EQ(background(3), 0xFFFFFFu);
}

// Under the last row the table shows its background colour, white while
// it has none.
TEST_F(TablePainting, TheRoomUnderTheRowsShowsTheTablesBackgroundColour) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  table->nAddRowFromText(u"Dupont\tParis");
  // Five pixels below the single row lies room that belongs to no row.
  const int32_t below = table->GetTableRowRect(0).bottom + 5;
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  EXPECT_EQ(picture->Read(40, below) & 0xFFFFFF, 0xFFFFFFu);
  // The table's own background is changed, not a row style, so the row above must stay white while
  // the room below turns red.
  table->SetAppearanceColour(CField::kAppearanceBack, 0x0000FF);
  picture = Picture(table);
  EXPECT_EQ(picture->Read(40, below) & 0xFFFFFF, 0xFF0000u) << "the background colour";
  EXPECT_EQ(picture->Read(40, table->GetTableRowRect(0).top + 3) & 0xFFFFFF, 0xFFFFFFu) << "the row keeps its own";
}

// With the row selector shown the columns start after it: each row has
// its raised selector, the current row's carries the arrow, the header
// starts after the corner and the cells' geometry follows.
TEST_F(TablePainting, TheRowSelectorStandsLeftOfTheColumnsAndMarksTheCurrentRow) {
  CTable* table = Load();
  ASSERT_NE(table, nullptr);
  table->Appearance().rowSelector = 1;
  // The header's rectangle depends on the selector, so it is computed again after the selector is
  // switched on and before the window is created.
  table->UpdateHeaderRect();
  ASSERT_TRUE(table->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
  ui::RunUntilIdle();
  for (const char16_t* row : {u"Dupont\tParis", u"Martin\tLyon", u"Bernard\tNantes"}) table->nAddRowFromText(row);
  table->SetCurrentAndSelect(1);
  const int32_t fixed = CTableAppearance::kSelectorWidth;
  ASSERT_EQ(table->nFixedAreaWidth(), fixed);
  EXPECT_EQ(table->GetCellRect(0, 0).left, fixed);
  EXPECT_EQ(table->headerRect.left, fixed);
  int32_t column = 0;
  EXPECT_EQ(table->nHitTest(fixed + 5, 3, &column), CTable::kHitTitle);
  EXPECT_EQ(column, 0);
  // A point three pixels left of the first column is inside the selector, and -1 is the answer for
  // no column.
  EXPECT_EQ(table->nColumnAtX(fixed - 3, 0), -1) << "the selector holds no column";
  std::shared_ptr<gdi::Surface> picture = Picture(table);
  const int32_t row = table->nGetRowHeight(), header = table->headerHeight;
  // Counts black pixels inside one row's selector, leaving out a pixel on every side for its
  // raised edges. A row that is not current must give 0, so more than 10 in row 1 can be put down
  // to the arrow.
  auto dark = [&](int32_t line) {
    int32_t found = 0;
    for (int32_t y = header + line * row + 1; y < header + (line + 1) * row - 1; ++y)
      for (int32_t x = 1; x < fixed - 1; ++x) found += (picture->Read(x, y) & 0xFFFFFF) == 0;
    return found;
  };
  EXPECT_EQ(picture->Read(3, header + 3) & 0xFFFFFF, 0xC0C0C0u) << "the selector's face";
  EXPECT_EQ(dark(0), 0);
  EXPECT_GT(dark(1), 10) << "the arrow of the current row";
  // The line that stood at x = 89 without the selector has moved right by exactly the selector's
  // width.
  EXPECT_EQ(picture->Read(fixed + 89, header + 3) & 0xFFFFFF, 0xC0C0C0u) << "the first column's line moved right";
  EXPECT_EQ(DifferingFromGolden(*picture, "row-selector"), 0);
}

}  // namespace
