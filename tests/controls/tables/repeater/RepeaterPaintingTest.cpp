// The repeater's items painted on an open window: each item's background
// (the selected one's apart), the template field drawn with the item's
// row, the separators, and the field's background after the last item.
#include <gtest/gtest.h>

#include <string>
#include <memory>
#include <vector>

#include "controls/objectmodel/colours/Colours.h"
#include "controls/standard/tablecolumn/TableColumn.h"
#include "controls/tables/appearance/TableAppearance.h"
#include "controls/tables/cells/CellAttributes.h"
#include "controls/tables/repeater/RepeaterPainter.h"
#include "controls/lists/companions/PaintContext.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/display/Backend.h"
#include "platform/ui/Paint.h"
#include "platform/gdi/Surface.h"
#include "tests/controls/tables/repeater/RepeaterFixture.h"

namespace {

using namespace tablewindow;
namespace gdi = platform::gdi;

// Both colours read the same with red and blue exchanged, so they are compared with the screen
// directly, without OnScreen.
constexpr uint32_t kWhite = 0xFFFFFF, kGrid = 0xC0C0C0;

// A colour word as the screen copy reads it (red in the high byte).
uint32_t OnScreen(uint32_t colour) {
  // A colour word has red in its low byte, so red, 0x0000FF, becomes 0xFF0000 here and blue goes
  // the other way; green stays in the middle.
  const uint32_t rgb = nColourToRgb(colour);
  return (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
}

// A memory device context of the repeater's size, filled with one colour.
struct SMemoryDc {
  SMemoryDc(int32_t width, int32_t height, uint32_t colour) {
    const ui::Hdc screen = ui::ClientDc(0);
    dc = gdi::CreateMemoryDc(screen);
    // The bitmap is made to match the screen because a new memory context in GDI starts with a
    // monochrome one, which could not hold the colours.
    bitmap = gdi::CreateCompatibleBitmap(screen, width, height);
    ui::ReleaseDc(0, screen);
    previous = gdi::SelectObject(dc, bitmap);
    const gdi::Hgdi brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, {0, 0, width, height}, brush);
    gdi::DeleteObject(brush);
  }
  ~SMemoryDc() {
    // The former bitmap goes back first, since GDI does not delete a bitmap properly while it is
    // selected in a context.
    gdi::SelectObject(dc, previous);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDc(dc);
  }
  // Gives a colour word, red in the low byte, unlike Painted. Values read here are compared with
  // words or nColourToRgb, not with OnScreen.
  uint32_t At(int32_t x, int32_t y) const { return gdi::GetPixel(dc, x, y); }
  ui::Hdc dc = 0;
  gdi::Hgdi bitmap = 0, previous = 0;
};
// kLength must match the itemLength of 30 that RepeaterRecord writes. In a height of 140 the three
// rows end at 90, the add-row item at 120, and 20 pixels are left below the items.
constexpr int32_t kWidth = 200, kHeight = 140, kLength = 30;

// A template field that paints its whole area in the colour its value
// gives (a colour word).
class CSwatchField final : public testkinds::CTestField<testkinds::kPlainKind> {
 public:
  void PaintContent(ui::Hdc dc) noexcept override {
    const std::u16string text = CTableColumn::TextOf(Value);
    // The leading 0 lets an empty value read as 0, black. Without it std::stoul would throw on
    // empty text, and an exception leaving this noexcept method ends the program. The base stays
    // 10, so the 0 does not make the number octal.
    const uint32_t colour = uint32_t(std::stoul(std::string(text.begin(), text.end()).insert(0, "0")));
    const gdi::Hgdi brush = gdi::CreateSolidBrush(colour);
    // The fill covers the field's current size, so the painted area tells a test how large the
    // field was for that item.
    gdi::FillRect(dc, {0, 0, nWidth, nHeight}, brush);
    gdi::DeleteObject(brush);
  }
};

class RepeaterPainting : public TableWindow {
 protected:
  void SetUp() override {
    TableWindow::SetUp();
    // The creator is registered before the window is loaded, because loading the description
    // already makes the template field.
    SetKindCreator(testkinds::kPlainKind, nCreateFieldOfKind<CSwatchField>);
    fixture::WindowSpec spec = BasicWindow(7127);
    spec.fieldList = ListOf({repeaterwindow::RepeaterRecord({}, ListOf({FieldEntry(testkinds::kPlainKind, u"SWATCH")}), kWidth, kHeight)});
    CWindow* window = Loaded(spec);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->CreateSystemWindow(false) && window->RunInitCode(nullptr));
    repeater = dynamic_cast<CRepeater*>(window->pFindField(u"REP1"));
    ASSERT_NE(repeater, nullptr);
    swatch = repeater->pFindTemplateField(u"SWATCH");
    ASSERT_NE(swatch, nullptr) << "the template field is read with the repeater";
    ASSERT_NE(swatch->hWnd(), 0u) << "the template field has its window in the repeater's";
    // The description gives no columns, so this attribute is created before the rows are added:
    // each row's text is then the one value the swatch shows.
    ASSERT_NE(repeater->pCreateAttribute(swatch, 1, nullptr), nullptr);
    // Red, green and blue as colour words.
    for (const char16_t* colour : {u"255", u"65280", u"16711680"}) repeater->nAddRowText(colour);
    window->RunOpening();
    ui::RunUntilIdle();
  }
  // The repeater's client area as the screen shows it after a repaint.
  std::vector<uint32_t> Painted() {
    // The tests change looks and sizes by writing fields, so the whole area and its child windows
    // are invalidated here, and the pending painting is run before the screen is read.
    ui::RedrawWindow(repeater->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
    ui::Point origin{0, 0};
    // The copy is of the whole screen, so the client's corner must be found in screen coordinates.
    ui::ClientToScreen(repeater->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    std::vector<uint32_t> pixels(size_t(kWidth * kHeight));
    for (int32_t y = 0; y < kHeight; ++y)
      for (int32_t x = 0; x < kWidth; ++x)
        pixels[size_t(y * kWidth + x)] = screen->Read(origin.x + x, origin.y + y) & 0xFFFFFF;
    return pixels;
  }
  // Pixels lie row after row: (5, 35) is at 35 * 200 + 5 = 7005. The caller keeps x below kWidth
  // and y below kHeight.
  static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
    return pixels[size_t(y * kWidth + x)];
  }
  CRepeater* repeater = nullptr;
  CField* swatch = nullptr;
};

TEST_F(RepeaterPainting, ItemsShowTheirRowsOverTheirBackgrounds) {
  repeater->SelectRange(1, 1);
  const std::vector<uint32_t> pixels = Painted();
  // x 160 is well to the right of the swatch, which is 40 wide, so these points show the item's
  // background alone.
  EXPECT_EQ(At(pixels, 160, 10), kWhite);
  EXPECT_EQ(At(pixels, 160, kLength + 10), OnScreen(CTableAppearance::kSelectionBackground)) << "the selected item";
  EXPECT_EQ(At(pixels, 160, 2 * kLength + 10), kWhite);
  EXPECT_EQ(At(pixels, 160, kLength - 1), kGrid) << "the line along the item's end";
  EXPECT_EQ(At(pixels, 160, 3 * kLength + 5), OnScreen(CTableAppearance::kOddRowBackground))
      << "the add-row item after the last row";
  EXPECT_EQ(At(pixels, 160, 4 * kLength + 5), kWhite) << "after the last item";
  // Each item shows the template field with its own row's value.
  EXPECT_EQ(At(pixels, 5, 5), 0xFF0000u);
  EXPECT_EQ(At(pixels, 5, kLength + 5), 0x00FF00u);
  EXPECT_EQ(At(pixels, 5, 2 * kLength + 5), 0x0000FFu);
  EXPECT_EQ(At(pixels, 45, 5), kWhite) << "beside the template field, the item's background";
}

TEST_F(RepeaterPainting, LinesOfItemsFillTheirRest) {
  // Without this the add-row item would take the slot after the third row, and the second line
  // would hold two items.
  repeater->SetAddRowPlaceholderOption(0);
  repeater->SetItemsPerLine(2);
  repeater->fixedBreadth = 1;
  repeater->SetItemBreadth(80);
  const std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 79, 10), kGrid) << "items sharing a line are parted";
  // Two items of 80 end at 160, so x 170 lies in neither of them.
  EXPECT_EQ(At(pixels, 170, 10), kWhite) << "the line's rest after its items";
  EXPECT_EQ(At(pixels, 120, kLength + 10), kWhite) << "the second line holds one item";
}

// The separators are the looks' grid lines: their colours, and none when
// the looks draw none.
TEST_F(RepeaterPainting, SeparatorsAreTheLooksGridLines) {
  repeater->SetItemsPerLine(2);
  repeater->fixedBreadth = 1;
  repeater->SetItemBreadth(80);
  CTableAppearance& look = repeater->Appearance();
  // As colour words these are blue and green; OnScreen turns the blue into 0x0000FF for the
  // comparison.
  look.rowLineColour = 0xFF0000;
  look.columnLineColour = 0x00FF00;
  std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 40, kLength - 1), OnScreen(0xFF0000));
  EXPECT_EQ(At(pixels, 79, 10), OnScreen(0x00FF00));
  // With the lines off, the same two points show the item's own background.
  look.rowLines = look.columnLines = 0;
  pixels = Painted();
  EXPECT_EQ(At(pixels, 40, kLength - 1), kWhite);
  EXPECT_EQ(At(pixels, 79, 10), kWhite);
}

TEST_F(RepeaterPainting, ItemBackgroundsFollowTheirRowsStyles) {
  STableRowStyle* own = repeater->pGetRowStyle(2);
  ASSERT_NE(own, nullptr);
  // The third row, index 2, is even and would be white; its own style comes before the even and
  // odd looks, and the selection before both.
  own->style.nBackColour = 0x0000FF;
  const std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 160, 10), OnScreen(CTableAppearance::kEvenRowBackground)) << "an even row";
  EXPECT_EQ(At(pixels, 160, kLength + 10), OnScreen(CTableAppearance::kOddRowBackground)) << "an odd row";
  EXPECT_EQ(At(pixels, 160, 2 * kLength + 10), 0xFF0000u) << "a row's own style";
  repeater->SelectRange(2, 2);
  EXPECT_EQ(repeater->GetItemBackground(2), CTableAppearance::kSelectionBackground) << "selection wins";
  EXPECT_EQ(repeater->pGetItemStyle(2, 0x1), &own->style) << "flag 1 asks for the unselected look";
}

TEST_F(RepeaterPainting, AnItemWithoutABackgroundShowsWhatLiesUnder) {
  // Style 0 serves the even rows, so the first and third items lose their background while the odd
  // one keeps its own.
  repeater->Appearance().RowStyle(0).nBackColour = CTableAppearance::kNoColour;
  SMemoryDc target(kWidth, kHeight, 0x00FF00);
  CRepeaterPainter painter(repeater);
  CPaintContext context;
  context.dc = target.dc;
  // Painting goes to the context given, here a green bitmap, so whatever the painter leaves alone
  // can be told by its colour.
  painter.Paint(context);
  EXPECT_EQ(target.At(160, 10), 0x00FF00u) << "the even item lets the green under it show";
  EXPECT_EQ(target.At(160, kLength + 10), nColourToRgb(CTableAppearance::kOddRowBackground));
  EXPECT_EQ(target.At(5, 5), 0x0000FFu) << "its template field is painted over it";
}

TEST_F(RepeaterPainting, BackgroundsAloneLeaveTheTemplateFieldsOut) {
  SMemoryDc target(kWidth, kHeight, 0x00FF00);
  CRepeaterPainter painter(repeater);
  CPaintContext context;
  context.dc = target.dc;
  painter.PaintItemBackgrounds(context);
  EXPECT_EQ(target.At(5, 5), nColourToRgb(CTableAppearance::kEvenRowBackground)) << "no template field";
  EXPECT_EQ(target.At(160, kLength + 10), nColourToRgb(CTableAppearance::kOddRowBackground));
  // The add-row item has index 3, from y 90 to 119, and takes the odd look as a row would.
  EXPECT_EQ(target.At(160, 3 * kLength + 10), nColourToRgb(CTableAppearance::kOddRowBackground)) << "the add-row item";
  EXPECT_EQ(target.At(160, 4 * kLength + 10), 0x00FF00u) << "after the items nothing is drawn";
}

TEST_F(RepeaterPainting, ClipsLeaveOutTheItems) {
  const gdi::Hgdi brush = gdi::CreateSolidBrush(0x00FF00);
  {
    SMemoryDc target(kWidth, kHeight, 0xFFFFFF);
    EXPECT_EQ(repeater->ExcludeItems(target.dc), 0) << "without a field background nothing is left out";
    repeater->Appearance().fieldBackColour = 0x112233;
    // The value returned is the saved state of the context, which RestoreDc needs to lift the
    // clip; 0 means that nothing was saved and there is nothing to restore.
    const int32_t saved = repeater->ExcludeItems(target.dc);
    EXPECT_NE(saved, 0);
    gdi::FillRect(target.dc, {0, 0, kWidth, kHeight}, brush);
    // The clip is lifted before the pixels are read, since GDI's GetPixel gives no colour for a
    // point outside the clip.
    gdi::RestoreDc(target.dc, saved);
    EXPECT_EQ(target.At(160, 2 * kLength + 10), 0xFFFFFFu) << "inside the last item";
    // y 100 is where the add-row item stands, so only the three real rows are left out.
    EXPECT_EQ(target.At(160, 3 * kLength + 10), 0x00FF00u) << "after the items";
  }
  {
    SMemoryDc target(kWidth, kHeight, 0xFFFFFF);
    EXPECT_EQ(repeater->ExcludeCurrentItem(target.dc, CRepeater::kExcludeSave, {0, 0}), 0) << "no row in edit";
    repeater->SetCurrentRow(1);
    // The edit state is set by hand, with no live edit behind it, and is cleared again as soon as
    // the clip has been made.
    repeater->editing = 1;
    // This mode answers 0 even with a row in edit.
    EXPECT_EQ(repeater->ExcludeCurrentItem(target.dc, CRepeater::kExcludeNot, {0, 0}), 0);
    const int32_t saved = repeater->ExcludeCurrentItem(target.dc, CRepeater::kExcludeSave, {0, 0});
    repeater->editing = 0;
    EXPECT_NE(saved, 0);
    gdi::FillRect(target.dc, {0, 0, kWidth, kHeight}, brush);
    gdi::RestoreDc(target.dc, saved);
    EXPECT_EQ(target.At(160, kLength + 10), 0xFFFFFFu) << "the item under edit";
    // The second item spans 30 to 59 and its line is at 59, so the part left out ends at 58.
    EXPECT_EQ(target.At(160, 2 * kLength - 1), 0x00FF00u) << "its grid line is not left out";
    EXPECT_EQ(target.At(160, 10), 0x00FF00u);
  }
  gdi::DeleteObject(brush);
}

}  // namespace

// A template field anchored across the flow follows each item's breadth:
// painted narrower in a narrower item, and its live window takes the size
// of the item under edit.
TEST_F(RepeaterPainting, AnchoredTemplateFieldsFollowTheirItemsBreadth) {
  swatch->wAnchorFlags = CField::kAnchorGrowWidth;
  // The swatch loses what its item loses: 40 - 20 = 20 wide in the first item, so x 15 is painted
  // and x 25 is not.
  repeater->SetRowBreadth(0, repeater->breadthInUse - 20);
  const std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 15, 5), 0xFF0000u);
  EXPECT_EQ(At(pixels, 25, 5), kWhite) << "twenty pixels narrower in the narrower item";
  EXPECT_EQ(At(pixels, 35, 2 * kLength + 5), 0x0000FFu) << "an item of the template's breadth";
  // Painting resizes the one field for each item in turn, so it keeps the size of the last item
  // painted.
  EXPECT_EQ(swatch->nWidth, 40) << "the last item painted has the template's breadth";
  repeater->SetCurrentRow(0);
  repeater->editing = 1;
  repeater->PlaceEditors(true);
  ui::Rect window{};
  ui::WindowRect(swatch->hWnd(), &window);
  EXPECT_EQ(window.Width(), 20) << "the live field over the narrower item";
  repeater->SetCurrentRow(2);
  // Changing the current row is followed by a new PlaceEditors call, which moves and resizes the
  // live window.
  repeater->PlaceEditors(true);
  ui::WindowRect(swatch->hWnd(), &window);
  EXPECT_EQ(window.Width(), 40);
  // WindowRect answers in screen coordinates. The rectangle is mapped as its two corner points,
  // which relies on Rect being laid out as two Points in a row.
  ui::MapPoints(0, repeater->hWnd(), reinterpret_cast<ui::Point*>(&window), 2);
  EXPECT_EQ(window.top, 2 * kLength) << "over the item of the row in edit";
  repeater->editing = 0;
  // With editing cleared first, this call ends the placing over an item before the window is torn
  // down.
  repeater->PlaceEditors(false);
}

// In a horizontal repeater the breadth runs down: a field anchored to grow
// in height follows it.
TEST_F(RepeaterPainting, InAHorizontalRepeaterTheBreadthRunsDown) {
  repeater->horizontal = 1;
  // The flow was turned by writing the field, so the breadth in use still belongs to the vertical
  // flow and is computed anew before an item's breadth is derived from it.
  repeater->breadthInUse = repeater->nComputedBreadth();
  swatch->wAnchorFlags = CField::kAnchorGrowHeight;
  repeater->SetRowBreadth(0, repeater->breadthInUse - 10);
  const std::vector<uint32_t> pixels = Painted();
  EXPECT_EQ(At(pixels, 5, 5), 0xFF0000u);
  EXPECT_EQ(At(pixels, 5, 15), kWhite) << "ten pixels lower in the shorter item";
  // The items now follow each other along x, so the third starts at 60. It keeps the full breadth,
  // and y 15 is still inside its swatch.
  EXPECT_EQ(At(pixels, 2 * kLength + 5, 15), 0x0000FFu) << "the third item, across";
}
