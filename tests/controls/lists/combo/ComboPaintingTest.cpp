// The combo painted on the headless screen, closed (its selected row's
// text beside the drop-down button) and open (the list part's rows under
// it, the highlighted row filled), compared with golden pictures
// (KP_UPDATE_GOLDENS=1 writes them anew; a mismatch leaves the actual
// picture in /tmp).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "controls/lists/combo/painter/ComboPainter.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Paint.h"
#include "tests/controls/lists/combo/ComboFixture.h"

namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

// White, and the list's selected row while the focus stays in the combo.
constexpr uint32_t kWhitePixel = 0xFFFFFF, kHighlightPixel = 0xC0C0C0;

// Pictures are taken from the screen's copy, so they hold whatever was last painted in the
// rectangle. A test therefore has to run the painting, by Repaint or by the message queue, before
// it takes one.
class ComboPainting : public combotest::ComboTest {
 protected:
  void SetUp() override {
    // The assertion returns from SetUp when the display does not start, so the base fixture is
    // then not set up at all.
    ASSERT_TRUE(platform::display::StartDisplay(platform::display::BackendKind::kHeadless));
    ComboTest::SetUp();
  }
  // The open list is a native window of its own and gets its own call; the queue is then run so
  // that the paint messages are handled before anyone looks at the screen.
  void Repaint() {
    ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
    if (ui::IsWindowVisible(combo_->hNativeList()))
      ui::RedrawWindow(combo_->hNativeList(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE);
    ui::RunUntilIdle();
  }
  // The screen's pixels of a screen rectangle.
  static std::shared_ptr<gdi::Surface> Picture(ui::Rect area) {
    std::shared_ptr<gdi::Surface> screen = platform::display::ScreenCopy();
    // The picture has its own coordinates: the screen's pixel at area.left, area.top becomes 0, 0.
    auto picture = std::make_shared<gdi::Surface>(area.Width(), area.Height(), 32, false);
    for (int32_t y = 0; y < picture->Height(); ++y)
      for (int32_t x = 0; x < picture->Width(); ++x) picture->Write(x, y, screen->Read(area.left + x, area.top + y));
    return picture;
  }
  // The area is in the picture's coordinates, not the screen's, and its right and bottom edges are
  // excluded. A comparison adds 1 for each pixel that is not the background.
  static int32_t InkIn(const gdi::Surface& picture, ui::Rect area, uint32_t background) {
    int32_t ink = 0;
    for (int32_t y = area.top; y < area.bottom; ++y)
      for (int32_t x = area.left; x < area.right; ++x) ink += picture.Read(x, y) != background;
    return ink;
  }
  // Answers 0 for a match, the number of differing pixels otherwise, and -1 when there is nothing
  // to compare with, so a check against 0 catches all of these.
  static int32_t DifferingFromGolden(const gdi::Surface& picture, const std::string& name) {
    const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/lists/combo/goldens/" + name + ".png";
    // With the variable set, even to an empty value, nothing is compared: the picture becomes the
    // golden one and counts as a match if it could be written.
    if (std::getenv("KP_UPDATE_GOLDENS")) return platform::display::WritePng(picture, golden) ? 0 : -1;
    std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
    // The sizes are checked first because the loop below reads both pictures at the same
    // coordinates.
    if (!expected || expected->Width() != picture.Width() || expected->Height() != picture.Height()) return -1;
    int32_t differing = 0;
    for (int32_t y = 0; y < picture.Height(); ++y)
      for (int32_t x = 0; x < picture.Width(); ++x) differing += picture.Read(x, y) != expected->Read(x, y);
    // The process id in the name keeps the pictures of test runs side by side from overwriting
    // each other.
    if (differing) platform::display::WritePng(picture, "/tmp/kp-combo-" + std::to_string(getpid()) + "-" + name + ".png");
    return differing;
  }
};

TEST_F(ComboPainting, ClosedAndOpenMatchTheirGoldens) {
  Open(false, {u"Paris", u"Parme", u"Lyon"});
  // The value looks different while the focus is in the field, so the focus is put outside before
  // the closed picture is taken.
  ui::SetFocus(window_->hWnd());
  Repaint();
  ui::Rect field{};
  ui::WindowRect(combo_->hWnd(), &field);
  std::shared_ptr<gdi::Surface> closed = Picture(field);
  ui::Rect client{};
  ui::ClientRect(combo_->hWnd(), &client);
  const ui::Point inside = Screen(combo_->hWnd(), 0, 0);
  // The client area moved into the picture's coordinates, less the button at its right, whose
  // arrow would otherwise count as ink.
  const ui::Rect value{inside.x - field.left, inside.y - field.top,
                       inside.x - field.left + client.Width() - combo_->nButtonWidth,
                       inside.y - field.top + client.Height()};
  EXPECT_GT(InkIn(*closed, value, kWhitePixel), 0) << "the selected row's text";
  EXPECT_EQ(DifferingFromGolden(*closed, "closed"), 0);

  // The highlight colour checked below is the one of a combo that has the focus, so the focus
  // comes back first. The down key is there to bring the highlight to the second row.
  ui::SetFocus(combo_->hWnd());
  Press(0x73);
  Press(ui::VK_DOWN);
  ASSERT_TRUE(combo_->bIsDroppedDown());
  Repaint();
  ui::Rect drop{};
  ui::WindowRect(combo_->hNativeList(), &drop);
  // The list can start further left or end further right than the field, so the picture spans
  // both. With the field at 50 and the list at 48, it starts at 48 and listLeft is 0.
  std::shared_ptr<gdi::Surface> open =
      Picture({std::min(field.left, drop.left), field.top, std::max(field.right, drop.right), drop.bottom});
  const int32_t rowHeight = combo_->pListPart()->nGetRowHeight();
  const int32_t listTop = drop.top - field.top, listLeft = drop.left - std::min(field.left, drop.left);
  // Row n, counted from 0, is sampled one pixel below its top. With rows 16 high, this reads 17
  // below the list's top and the next check 33 below it.
  EXPECT_EQ(open->Read(listLeft + 3, listTop + rowHeight + 1), kHighlightPixel) << "the highlighted second row";
  EXPECT_EQ(open->Read(listLeft + 3, listTop + 2 * rowHeight + 1), kWhitePixel) << "the third row";
  EXPECT_EQ(DifferingFromGolden(*open, "open"), 0);
}

// The combo's value shows whether the focus is in the field: the focus
// moving in or out repaints it without anyone asking.
TEST_F(ComboPainting, TheFocusMovingInOrOutRepaintsTheValue) {
  Open(false, {u"Paris", u"Lyon"});
  ui::SetFocus(window_->hWnd());
  Repaint();
  const ui::Point inside = Screen(combo_->hWnd(), 1, 1);
  // Each call copies the screen again; a copy kept from before would show the old look after the
  // focus has moved.
  const auto pixel = [&] { return platform::display::ScreenCopy()->Read(inside.x, inside.y); };
  const uint32_t plain = pixel();
  ui::SetFocus(combo_->hWnd());
  // The queue is run without Repaint, so a change of the pixel has to come from the combo's own
  // reaction to the focus.
  ui::RunUntilIdle();
  const uint32_t focused = pixel();
  EXPECT_NE(focused, plain) << "the focused look";
  Repaint();
  EXPECT_EQ(pixel(), focused) << "as a full repaint draws it";
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(pixel(), plain) << "the plain look again";
}

// The picture is cut to the client area without the button, so a single pixel that is not white
// anywhere in it makes the count differ from 0.
TEST_F(ComboPainting, WithoutARowTheValueAreaIsBareBackground) {
  Open(false, {});
  ui::SetFocus(window_->hWnd());
  Repaint();
  ui::Rect client{};
  ui::ClientRect(combo_->hWnd(), &client);
  const ui::Point inside = Screen(combo_->hWnd(), 0, 0);
  std::shared_ptr<gdi::Surface> value =
      Picture({inside.x, inside.y, inside.x + client.Width() - combo_->nButtonWidth, inside.y + client.Height()});
  EXPECT_EQ(InkIn(*value, {0, 0, value->Width(), value->Height()}, kWhitePixel), 0);
}

}  // namespace
