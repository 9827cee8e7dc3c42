/*
 * Checks how menu items are measured and painted, from single sizes and pixels up to a whole open
 * popup. Painting tests draw an item into a bitmap in memory and count pixels of the expected
 * colour, which needs no window. The tests on bar sizes and on the open popup create a library
 * window as the menu's owner, and the fixture destroys it. The popup is compared with a stored
 * picture pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/objectmodel/colours/Colours.h"
#include "controls/windows/window/Window.h"
#include "platform/display/Backend.h"
#include "platform/display/DeviceProfile.h"
#include "platform/display/Png.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/gdi/Objects.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"
#include "tests/controls/standard/menus/MenuFixture.h"

namespace menutest {
namespace {

namespace ui = platform::ui;
namespace gdi = platform::gdi;

class MenuDrawing : public MenuSuite {
 protected:
  // Only some tests create a window, hence the check. It is destroyed and released while the base
  // fixture is still set up.
  void TearDown() override {
    if (window_) {
      window_->DestroyOwnWindow();
      window_->nReleaseReference();
    }
    MenuSuite::TearDown();
  }
  // A window of the library with its system window, owner of the menu.
  CWindow* Window() {
    IFieldWindowPart* made = nullptr;
    EXPECT_EQ(nCreateObjectOfType(CWindow::kControlType, &made), 0);
    window_ = static_cast<CWindow*>(pFieldOfInterface(made));
    // The size is set before the system window is created.
    window_->nWidth = 200, window_->nHeight = 200;
    EXPECT_TRUE(window_->CreateSystemWindow(false));
    return window_;
  }
  CWindow* window_ = nullptr;
};

TEST_F(MenuDrawing, ItemsMeasureAsTheirKindAsks) {
  CMenu* menu = NewMenu();
  CMenuItem* separator = menu->pInsertChild(u"", 0, false, -1);
  separator->bSeparator = 1;
  CMenuItem* option = menu->pInsertChild(u"Open", 1, false, -1);
  int32_t width = -1, height = -1;
  separator->Measure(ui::Hdc(0), &width, &height, false);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 10) << "a drop-down separator";
  int32_t plain = 0;
  // With true as its last argument Measure gives the width of the label alone; with false it adds
  // the key text and the gaps.
  option->Measure(ui::Hdc(0), &plain, &height, true);
  EXPECT_GT(plain, 8);
  // The same option is measured again after another item has received an image. The left margin
  // belongs to the menu as a whole, so the option grows from 8 to 25, by 17, without having an
  // image itself.
  menu->pInsertChild(u"Picture", 2, false, -1)->ImageName = u"picture.png";
  int32_t withImage = 0;
  option->Measure(ui::Hdc(0), &withImage, &height, true);
  EXPECT_EQ(withImage - plain, 25 - 8) << "another item's image widens the left margin to 25";
  CMenuItem* keyed = menu->pInsertChild(u"Save\tCtrl+S", 3, false, -1);
  int32_t full = 0, label = 0;
  keyed->Measure(ui::Hdc(0), &label, &height, true);
  keyed->Measure(ui::Hdc(0), &full, &height, false);
  EXPECT_GT(full - label, 10 + 8) << "the key column, its gap and the arrow gap";

  // From here on the same menu counts as a bar, and a separator's sizes swap: 0 by 10 in a
  // drop-down becomes 10 by 0.
  menu->bPopup = 0;
  CWindow* window = Window();
  menu->SetOwnerWindow(window, CMenuItem::kWindowMenu);
  separator->Measure(ui::Hdc(0), &width, &height, false);
  EXPECT_EQ(width, 10);
  EXPECT_EQ(height, 0) << "a bar separator";
  CMenuItem* imageOnly = menu->pInsertChild(u"", 9, false, -1);
  imageOnly->ImageName = u"picture.png";
  imageOnly->Measure(ui::Hdc(0), &width, &height, false);
  EXPECT_EQ(width, 22);
  EXPECT_EQ(height, 21);
  // 192 dots per inch is twice the usual 96, so 22 by 21 becomes 44 by 42. The resolution is read
  // from the owner window at each measurement, which is why changing the field is enough.
  window->nDpiX = 192;
  imageOnly->Measure(ui::Hdc(0), &width, &height, false);
  EXPECT_EQ(width, 44);
  EXPECT_EQ(height, 42) << "an image-only bar item at high resolution";
}

TEST_F(MenuDrawing, ASelectedGrayedItemIsPaintedInTheButtonShadowColour) {
  CMenu* menu = NewMenu();
  CMenuItem* item = menu->pInsertChild(u"WWWW", 1, false, -1);
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hdc dc = gdi::CreateMemoryDc(screen);
  // The bitmap is made to match the screen and not the memory context, because a new memory
  // context holds a monochrome bitmap and the colours would be lost.
  const gdi::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, 80, 20);
  const gdi::Hgdi previous = gdi::SelectObject(dc, bitmap);
  // Draws the item anew and counts the pixels that have exactly the button-shadow colour. The
  // active item is the counter-test: its count must be zero, which shows that the colour comes
  // from the grayed text and not from the background.
  auto inkOf = [&](bool selected) {
    item->Draw(dc, {0, 0, 80, 20}, selected);
    int32_t shadow = 0;
    const uint32_t wanted = nColourToRgb(0xF3000000);
    for (int32_t y = 0; y < 20; ++y)
      for (int32_t x = 0; x < 80; ++x) shadow += gdi::GetPixel(dc, x, y) == wanted;
    return shadow;
  };
  item->nItemState = CMenuItem::kGreyed;
  EXPECT_GT(inkOf(true), 0) << "selected and grayed: the text in the button-shadow colour";
  item->nItemState = CMenuItem::kActive;
  EXPECT_EQ(inkOf(true), 0);
  // The former bitmap is selected back first, because a bitmap cannot be deleted while a context
  // still has it selected.
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(dc);
  ui::ReleaseDc(0, screen);
}

// The check mark of a checked drop-down item takes the item's text colour,
// laid on its background, inside the left margin only.
TEST_F(MenuDrawing, ACheckMarkIsTintedWithTheTextColour) {
  CMenu* menu = NewMenu();
  CMenuItem* item = menu->pInsertChild(u"Wrap", 1, false, -1);
  item->bChecked = 1;
  // The two colours differ from each other and from plain black and white, so a mark painted
  // without tinting would be counted as another colour.
  const uint32_t ink = 0x0000C0, back = 0x40E0E0;
  item->Appearance.StyleOf(CMenuItemAppearance::kDropDown).nFontColour = ink;
  item->Appearance.StyleOf(CMenuItemAppearance::kDropDown).nBackColour = back;
  const ui::Hdc screen = ui::ClientDc(0);
  const ui::Hdc dc = gdi::CreateMemoryDc(screen);
  const gdi::Hgdi bitmap = gdi::CreateCompatibleBitmap(screen, 80, 20);
  const gdi::Hgdi previous = gdi::SelectObject(dc, bitmap);
  item->Draw(dc, {0, 0, 80, 20}, false);
  int32_t tinted = 0, other = 0;
  // Only the first 8 columns are looked at, the left margin of a menu without images. The label
  // starts to the right of it and would otherwise count as ink.
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 8; ++x) {
      const uint32_t pixel = gdi::GetPixel(dc, x, y);
      tinted += pixel == nColourToRgb(ink);
      other += pixel != nColourToRgb(ink) && pixel != nColourToRgb(back);
    }
  EXPECT_GT(tinted, 0) << "the mark in the text colour";
  EXPECT_EQ(other, 0) << "nothing but mark and background in the margin";
  gdi::SelectObject(dc, previous);
  gdi::DeleteObject(bitmap);
  gdi::DeleteDc(dc);
  ui::ReleaseDc(0, screen);
}

// A styled item is drawn by the library unless the device shows menu
// styles itself: a Smartphone, or a Pocket PC of 5.2 or later (not 6.0).
TEST_F(MenuDrawing, AStyledItemIsOwnerDrawnWhereTheDeviceCannotStyleMenus) {
  const platform::display::DeviceProfile kept = platform::display::CurrentDeviceProfile();
  CMenuItem* item = NewMenu()->pInsertChild(u"Open", 1, false, -1);
  item->Appearance.StyleOf(1).nFontColour = 0x000080;
  struct Case {
    platform::display::PlatformType platform;
    const char* version;
    bool ownerDrawn;
  };
  // The version matters only on a Pocket PC: 5.2.0 styles menus itself, while 5.1.0 and 6.0.0
  // leave the drawing to the library. The Smartphone does it itself even with 5.1.0.
  const Case cases[] = {{platform::display::PlatformType::kPocketPc, "5.2.0", false},
                        {platform::display::PlatformType::kPocketPc, "6.0.0", true},
                        {platform::display::PlatformType::kPocketPc, "5.1.0", true},
                        {platform::display::PlatformType::kSmartphone, "5.1.0", false}};
  for (const Case& c : cases) {
    platform::display::DeviceProfile profile = kept;
    profile.platform = c.platform;
    platform::display::SetDeviceProfile(profile);
    setenv("KP_SYSTEM_VERSION", c.version, 1);
    // A failed expectation lets the loop go on, so the version variable and the device profile are
    // restored below in any case. An assertion here would skip that.
    EXPECT_EQ(item->bIsOwnerDrawn(), c.ownerDrawn) << int(c.platform) << " " << c.version;
  }
  unsetenv("KP_SYSTEM_VERSION");
  platform::display::SetDeviceProfile(kept);
}

// A menu whose items have an image is drawn by the library: its key texts
// start at one x; the screen shows the open popup.
TEST_F(MenuDrawing, AnOwnerDrawnDropDownShowsItsKeyColumn) {
  CWindow* window = Window();
  CMenu* menu = NewMenu();
  menu->SetOwnerWindow(window, CMenuItem::kWindowMenu);
  // The image on the first item is what turns on drawing by the library. The other items add a
  // separator, a check mark with a second key text, and a grayed entry, so one picture covers them
  // all.
  menu->pInsertChild(u"Open\tCtrl+O", 1, false, -1)->ImageName = u"open.png";
  menu->InsertSeparator(0);
  menu->pInsertChild(u"Save as...\tF12", 2, false, -1)->bChecked = 1;
  menu->pInsertChild(u"Close", 3, false, -1)->nItemState = CMenuItem::kGreyed;
  ASSERT_TRUE(menu->Items[0]->bIsOwnerDrawn());
  ui::MessageSpy spy;
  spy.Watch(window->hWnd());
  std::shared_ptr<gdi::Surface> screen;
  // The handler has to be installed before the popup is shown, as it is what closes it again. The
  // first idle message copies the screen and then taps outside. The copy also serves as the flag:
  // once it is there, later idle messages do nothing here.
  spy.SetHandler([&](const ui::MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message != ui::WM_ENTERIDLE || screen) return std::nullopt;
    screen = platform::display::ScreenCopy();
    ui::Tap({200, 300});  // outside the popup: it closes
    return 0;
  });
  menu->Native().TrackPopup(window, menu, {20, 40});
  ui::RunUntilIdle();
  ASSERT_TRUE(screen) << "the popup was shown";
  const std::string golden = std::string(KP_SOURCE_DIR) + "/tests/controls/standard/menus/goldens/owner-drawn-menu.png";
  // Setting the variable stores the present picture as the expected one, after which the
  // comparison cannot fail. Use it only for a wanted change of the drawing.
  if (std::getenv("KP_UPDATE_GOLDENS")) ASSERT_TRUE(platform::display::WritePng(*screen, golden));
  std::shared_ptr<gdi::Surface> expected = platform::display::ReadPng(golden);
  ASSERT_TRUE(expected);
  ASSERT_EQ(expected->Width(), screen->Width());
  ASSERT_EQ(expected->Height(), screen->Height());
  int32_t differing = 0;
  for (int32_t y = 0; y < screen->Height(); ++y)
    for (int32_t x = 0; x < screen->Width(); ++x) differing += screen->Read(x, y) != expected->Read(x, y);
  // When pixels differ, the picture actually shown is written out, so that it can be laid beside
  // the expected one.
  if (differing) platform::display::WritePng(*screen, "/tmp/kp-owner-drawn-menu-actual.png");
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace menutest
