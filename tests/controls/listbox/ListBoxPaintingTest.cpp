// The list box painted on the headless screen: rows, tab columns with
// right-aligned pieces, the selected row, and rows drawn for an owner,
// compared with a golden picture of the list (KP_UPDATE_GOLDENS=1 writes
// it anew; a mismatch leaves the actual picture in /tmp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/appearance/descriptions/TextPairStyleDesc.h"
#include "controls/lists/listbox/ListBox.h"
#include "controls/lists/listbox/ListBoxCompanions.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "tests/controls/listbox/ListBoxFixture.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

constexpr uint32_t kWhitePixel = 0xFFFFFF, kFocusedSelectionPixel = 0x0A246A;

class ListBoxPainting : public listboxtest::ListBoxTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ListBoxTest::SetUp();
  }
  void Repaint() {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    ui::RunUntilIdle();
  }
  // The list's client area as it is on the screen.
  std::shared_ptr<gdi::Surface> Picture() {
    ui::Point origin{0, 0};
    ui::ClientToScreen(list_->hWnd(), &origin);
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    auto picture = std::make_shared<gdi::Surface>(list_->nClientWidth, list_->nClientHeight, 32, false);
    for (int32_t y = 0; y < picture->Height(); ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) picture->Write(x, y, screen->Read(origin.x + x, origin.y + y));
    return picture;
  }
  // The pixels of a list point that differ from the background.
  int32_t InkIn(const gdi::Surface& picture, ui::Rect area, uint32_t background) {
    int32_t ink = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x) ink += picture.Read(x, y) != background;
    return ink;
  }
  int32_t DifferingFromGolden(const gdi::Surface& picture, const std::string& name) {
    const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/listbox/goldens/" + name + ".png";
    if (std::getenv("KP_UPDATE_GOLDENS")) return platform::display::WritePng(picture, golden) ? 0 : -1;
    std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
    if (!expected || expected->Width() != picture.Width() || expected->Height() != picture.Height()) return -1;
    int32_t differing = 0;
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
    if (differing) platform::display::WritePng(picture, "/tmp/kp-list-" + std::to_string(getpid()) + "-" + name + ".png");
    return differing;
  }
};

TEST_F(ListBoxPainting, RowsTabColumnsAndTheFocusedSelectionMatchTheGolden) {
  list_->initialRowsText =
      u"Fruits\tQuantity\tPrice\r\nApples\t\x04" u"12\t\x04" u"3.50\r\nPears\t\x04" u"7\t\x04" u"1.20\r\nNo columns here\r\n"
      u"Plums\t\x04" u"140\t\x04" u"0.99";
  Open();
  ui::SetFocus(list_->hWnd());
  list_->SetCurrentAndSelect(2);
  Repaint();
  const std::vector<int32_t>& stops = list_->TabStops();
  ASSERT_EQ(stops.size(), 2u) << "measured on the first row";
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth;
  // The selected row is filled with the focused selection colour across
  // the list; the rows below it are not.
  EXPECT_EQ(picture->Read(1, 2 * h + 1), kFocusedSelectionPixel);
  EXPECT_EQ(picture->Read(width - 2, 2 * h + 1), kFocusedSelectionPixel);
  EXPECT_EQ(picture->Read(1, 3 * h + 1), kWhitePixel);
  // "12" keeps to the right of its own column: no ink in the column's
  // first half, ink in its second.
  const int32_t second = stops[0], third = stops[0] + stops[1];
  EXPECT_EQ(InkIn(*picture, {second, h, second + stops[1] / 2 - 2, 2 * h}, kWhitePixel), 0);
  EXPECT_GT(InkIn(*picture, {second + stops[1] / 2, h, third, 2 * h}, kWhitePixel), 0);
  // The last piece, without a width of its own, keeps to the row's right end.
  EXPECT_GT(InkIn(*picture, {width - 6, h, width, 2 * h}, kWhitePixel), 0);
  EXPECT_GT(InkIn(*picture, {0, h, second, 2 * h}, kWhitePixel), 0) << "the first piece at the left";
  // A row without tabs is drawn whole from the left.
  EXPECT_GT(InkIn(*picture, {second, 3 * h, third, 4 * h}, kWhitePixel), 0);
  EXPECT_EQ(DifferingFromGolden(*picture, "rows-and-columns"), 0);
  // The focus leaving repaints the selected row in the unfocused colour.
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_NE(Picture()->Read(1, 2 * h + 1), kFocusedSelectionPixel);
  ui::SetFocus(list_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(Picture()->Read(1, 2 * h + 1), kFocusedSelectionPixel);
}

// The alignment written through the language moves every row's text.
TEST_F(ListBoxPainting, TheRowTextFollowsItsAlignment) {
  Rows({u"ab", u"cd"});
  Open();
  ILanguageObject* language = list_;
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth, third = width / 3;
  const struct {
    int32_t across, down;
    ui::Rect inked, blank;
  } cases[] = {{0, 1, {0, h, third, 2 * h}, {third, h, width, 2 * h}},
               {1, 1, {third, h, 2 * third, 2 * h}, {0, h, third, 2 * h}},
               {2, 1, {2 * third, h, width, 2 * h}, {0, h, 2 * third, 2 * h}},
               {2, 5, {2 * third, h, width, 2 * h}, {0, h, 2 * third, 2 * h}}};
  for (const auto& c : cases) {
    CTypedValue across, down, read;
    across.SetInt32(c.across);
    down.SetInt32(c.down);
    language->SetProperty40(&across);
    language->SetProperty41(&down);
    Repaint();
    std::shared_ptr<gdi::Surface> picture = Picture();
    EXPECT_GT(InkIn(*picture, c.inked, kWhitePixel), 0) << c.across;
    EXPECT_EQ(InkIn(*picture, c.blank, kWhitePixel), 0) << c.across;
    int32_t word = -1;
    language->GetProperty40(&read);
    ASSERT_EQ(read.nGetInt32(&word), 0);
    EXPECT_EQ(word, c.across);
    language->GetProperty41(&read);
    ASSERT_EQ(read.nGetInt32(&word), 0);
    EXPECT_EQ(word, c.down);
  }
  // Down: the text's ink moves from the row's top to its bottom.
  const auto inkRows = [&](int32_t down) {
    CTypedValue value;
    value.SetInt32(down);
    language->SetProperty41(&value);
    Repaint();
    std::shared_ptr<gdi::Surface> picture = Picture();
    int32_t first = h, last = -1;
    for (int32_t y = 0; y < h; ++y)
      if (InkIn(*picture, {0, h + y, width, h + y + 1}, kWhitePixel) > 0) first = std::min(first, y), last = y;
    return std::pair{first, last};
  };
  const auto top = inkRows(0), bottom = inkRows(2);
  EXPECT_LT(top.first, bottom.first);
  EXPECT_LT(top.second, bottom.second);
}

// The rows are filled with the first style's background and written in
// its colour; the selected row is written in the second style's colour.
TEST_F(ListBoxPainting, RowsTakeTheColoursOfTheirTextStyles) {
  CTextPairStyleDesc* styles = list_->pRowStyles();
  ASSERT_NE(styles, nullptr) << "the list box makes its text pair description";
  styles->Pair.First.nBackColour = 0x00E0F0FF, styles->Pair.First.nFontColour = 0x00008000;
  styles->Pair.Second.nFontColour = 0x000000C0;
  Rows({u"WWWW", u"WWWW", u"WWWW"});
  Open();
  ui::SetFocus(list_->hWnd());
  list_->SetCurrentAndSelect(1);
  Repaint();
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth;
  constexpr uint32_t kRowsPixel = 0xFFF0E0, kRowsTextPixel = 0x008000, kSelectedTextPixel = 0xC00000;
  EXPECT_EQ(picture->Read(width - 2, 1), kRowsPixel);
  EXPECT_EQ(picture->Read(width - 2, 4 * h + 1), kRowsPixel) << "the field below the rows";
  EXPECT_EQ(picture->Read(width - 2, h + 1), kFocusedSelectionPixel) << "the selection keeps the list's colour";
  EXPECT_GT(InkIn(*picture, {0, 0, width, h}, kRowsPixel), 0);
  int32_t rowsText = 0, selectedText = 0;
  for (int32_t y = 0; y < 2 * h; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = picture->Read(x, y) & 0xFFFFFF;
      if (y < h) rowsText += pixel == kRowsTextPixel;
      else selectedText += pixel == kSelectedTextPixel;
    }
  EXPECT_GT(rowsText, 0);
  EXPECT_GT(selectedText, 0);
}

// The selected rows' style gives their background, with the focus or
// without; its default is the list's selection colour, deeper with the focus.
TEST_F(ListBoxPainting, TheSelectedRowTakesTheSelectedStylesBackground) {
  CTextPairStyleDesc* styles = list_->pRowStyles();
  ASSERT_NE(styles, nullptr);
  Rows({u"WWWW", u"WWWW", u"WWWW"});
  Open();
  list_->SetCurrentAndSelect(1);
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth;
  struct Case {
    uint32_t colour;
    bool focused;
    uint32_t pixel;
  } cases[] = {{0x00C08040, true, 0x4080C0}, {0x00C08040, false, 0x4080C0}, {0xF5000000, true, kFocusedSelectionPixel},
               {0xF5000000, false, 0xC0C0C0}};
  for (const Case& c : cases) {
    styles->Pair.Second.nBackColour = c.colour;
    ui::SetFocus(c.focused ? list_->hWnd() : window_->hWnd());
    Repaint();
    EXPECT_EQ(Picture()->Read(width - 2, h + 1), c.pixel) << std::hex << c.colour << " focused " << c.focused;
    EXPECT_EQ(Picture()->Read(width - 2, 1), kWhitePixel) << "an unselected row";
  }
}

// The rows' margin (property 149, negative taken as 0) moves a
// left-aligned text right.
TEST_F(ListBoxPainting, TheRowsMarginMovesTheirTextRight) {
  Rows({u"WWWW"});
  Open();
  list_->SetCurrentAndSelect(-1);
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth;
  // The first column of the unselected row with ink.
  const auto firstInk = [&] {
    Repaint();
    std::shared_ptr<gdi::Surface> picture = Picture();
    for (int32_t x = 0; x < width; ++x)
      if (InkIn(*picture, {x, 0, x + 1, h}, kWhitePixel) > 0) return x;
    return -1;
  };
  const int32_t plain = firstInk();
  ASSERT_GE(plain, 0);
  struct Case {
    int32_t written, shift;
  } cases[] = {{10, 10}, {-4, 0}, {3, 3}};
  for (const Case& c : cases) {
    CTypedValue value;
    value.SetInt32(c.written);
    list_->SetProperty149(&value);
    EXPECT_EQ(firstInk(), plain + c.shift) << "margin " << c.written;
  }
}

// A row with markup is drawn with its colours, not as its plain text; a
// tab in it does not split it at the tab stops.
TEST_F(ListBoxPainting, ARowWithMarkupIsDrawnWithItsColours) {
  list_->initialRowsText = u"WWWWWW\tx\r\n\u001BTRGB(0,0,255)WWWW\r\n\u001BTRGB(0,0,255)\tWWWW";
  Open();
  Repaint();
  ASSERT_FALSE(list_->TabStops().empty()) << "measured on the first row";
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth;
  auto blueIn = [&](int32_t row) {
    int32_t blue = 0;
    for (int32_t y = row * h; y < (row + 1) * h; ++y)
      for (int32_t x = 0; x < width; ++x) blue += (picture->Read(x, y) & 0xFFFFFF) == 0x0000FF;
    return blue;
  };
  EXPECT_EQ(blueIn(0), 0);
  EXPECT_GT(InkIn(*picture, {0, 0, width, h}, kWhitePixel), 0) << "the plain row is drawn";
  EXPECT_GT(blueIn(1), 0) << "the markup's text colour";
  EXPECT_GT(blueIn(2), 0) << "the text after the tab keeps the colour set before it";
}

TEST_F(ListBoxPainting, AMultiColumnListPaintsItsRowsDownEachColumn) {
  list_->columnsPerLine = 2;
  for (int i = 0; i < 10; ++i) list_->nAddRowText(u"Row " + std::u16string(1, char16_t(u'A' + i)));
  Open();
  list_->bSelectRow(7, true);
  Repaint();
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight(), column = list_->nClientWidth / 2;
  EXPECT_NE(picture->Read(column + 1, h + 1), kWhitePixel) << "row 7 is the second row of the second column";
  EXPECT_EQ(picture->Read(1, h + 1), kWhitePixel) << "row 1 is not selected";
  EXPECT_GT(InkIn(*picture, {column, 3 * h, 2 * column, 4 * h}, kWhitePixel), 0) << "row 9";
  EXPECT_EQ(InkIn(*picture, {column, 4 * h, 2 * column, 5 * h}, kWhitePixel), 0) << "no row 10";
  EXPECT_EQ(DifferingFromGolden(*picture, "multi-column"), 0);
}

TEST_F(ListBoxPainting, AScrolledListPaintsFromItsFirstVisibleRowAndAnOwnerMayAskForOneRow) {
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row " + std::u16string(1, char16_t(u'A' + i)));
  Open();
  list_->nSetFirstVisibleRow(10);
  list_->bSelectRow(11, true);
  Repaint();
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight();
  EXPECT_NE(picture->Read(1, h + 1), kWhitePixel) << "row 11 is the second row shown, selected";
  EXPECT_EQ(picture->Read(1, 1), kWhitePixel);
  EXPECT_EQ(DifferingFromGolden(*picture, "scrolled"), 0);
  // An owner has row 11 drawn at the top: the selected row now covers row 10.
  ui::Rect top{0, 0, list_->nClientWidth, h};
  EXPECT_EQ(Send(CListBoxHandler::kMsgDrawItem, 11, int32_t(uintptr_t(&top))), 1);
  EXPECT_NE(Picture()->Read(1, 1), kWhitePixel);
  EXPECT_EQ(Send(CListBoxHandler::kMsgDrawItem, 11, 0), 0) << "no rectangle, nothing drawn";
}

TEST_F(ListBoxPainting, TheHistoryBandShowsItsRowsAboveADoubleSeparatorLine) {
  list_->pixelScrolling = 0;
  Rows({u"Paris", u"Lyon", u"Nice", u"Brest"});
  Open();
  list_->AddToHistoryBand(2, 0);
  list_->AddToHistoryBand(3, 0);
  Repaint();
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight(), width = list_->nClientWidth, line = 2 * h;
  EXPECT_GT(InkIn(*picture, {0, 0, width, line}, kWhitePixel), 0) << "the band's rows";
  constexpr uint32_t kLine = CItemStrip::kSeparatorColour;
  const struct {
    int32_t x, y;
    uint32_t pixel;
  } cases[] = {{1, line, kLine},      {width - 3, line, kLine},      {0, line, kWhitePixel},
               {width - 2, line, kWhitePixel}, {1, line + 1, kWhitePixel}, {1, line + 2, kLine},
               {width - 3, line + 2, kLine}, {1, line + 3, kWhitePixel}};
  for (const auto& c : cases) EXPECT_EQ(picture->Read(c.x, c.y), c.pixel) << c.x << "," << c.y;
  EXPECT_GT(InkIn(*picture, {0, line + 4, width, line + 4 + h}, kWhitePixel), 0) << "the first row below";
}

// A row whose new look is not painted yet moves with the rows in that new
// look: it is painted where it stands before the rows move.
TEST_F(ListBoxPainting, ARowChangedJustBeforeALineScrollMovesInItsNewLook) {
  for (int i = 0; i < 30; ++i) list_->nAddRowText(u"Row");
  list_->SetAppearanceColour(CField::kAppearanceBack, kWhitePixel);
  Open();
  ui::SetFocus(list_->hWnd());
  Repaint();
  list_->SetCurrentAndSelect(3);
  list_->LineDown();
  ui::RunUntilIdle();
  ASSERT_EQ(list_->nFirstVisibleRow(), 1);
  std::shared_ptr<gdi::Surface> picture = Picture();
  const int32_t h = list_->nGetRowHeight();
  EXPECT_EQ(picture->Read(1, 2 * h + 1), kFocusedSelectionPixel) << "row 3, now the third row shown";
  EXPECT_EQ(picture->Read(1, 3 * h + 1), kWhitePixel);
}

}  // namespace
