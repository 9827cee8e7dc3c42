// The images of a window's menu bar items, loaded through the real image
// component (kp200img.so, bound by the machine's own component manager).
// On a device of the standard shell the command bar holds the menu and the
// library draws the entries that have an image: the item's picture centred
// in the button's first 22 pixels, in its disabled look when the item is
// greyed; an image given as caption markup drawn there. On a Pocket PC the
// shell's menu bar shows the pictures from the image list of its buttons.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/library/LibraryStart.h"
#include "controls/standard/menus/Menu.h"
#include "controls/windows/opening/OpenWindow.h"
#include "controls/windows/window/Window.h"
#include "platform/controls/CommonControls.h"
#include "platform/display/DeviceProfile.h"
#include "platform/ui/Messages.h"
#include "tests/controls/fields/TestKinds.h"
#include "tests/controls/images/ImageComponentHarness.h"
#include "tests/controls/standard/menus/MenuRecords.h"
#include "tests/controls/windows/FakeContext.h"
#include "tests/controls/windows/WindowFixtures.h"
#include "tests/images/ImageFixtures.h"

namespace {

namespace ui = platform::ui;
namespace display = platform::display;
using namespace menurecords;
using imagetest::kBlue;
using imagetest::kRed;

constexpr uint32_t kBlack = 0x000000, kShadow = 0x808080, kKeyColour = 0xFF00FF;
// The names fit the first test. In the Pocket PC test kGreyedCommand is an active item that has a
// picture and no caption.
constexpr uint16_t kPictureCommand = 10, kMarkupCommand = 20, kGreyedCommand = 30, kKeyCommand = 40, kClearCommand = 50;

class MenuBarImages : public ::testing::Test {
 protected:
  void SetUp() override {
    // The image component starts first, because its manager is handed to the application once the
    // library start has made that available. The pictures are written before a test opens its
    // window; a file that is absent then counts as a failed load.
    images_.Start("kp-menubar");
    ASSERT_EQ(nStartControlsLibrary(reinterpret_cast<void*>(0x7706)), 1);
    pTheApplication()->SetComponentManager(images_.pManager());
    context_.table = kTable.entries;
    images_.WriteBmp("red.bmp", 8, 8, kRed);
    images_.WriteBmp("blue.bmp", 8, 8, kBlue);
    images_.WriteBmp("black.bmp", 8, 8, kBlack);
    images_.WriteBmp("key.bmp", 8, 8, kKeyColour);
    // A picture transparent all over: its own transparency decides.
    images_.WriteBytes("clear.gif", image_fixtures::GifFile(8, 8, {kBlue, kBlack})
                                        .Control(0, true, 0)
                                        .Image(0, 0, 8, 8, image_fixtures::Bytes(64, 0))
                                        .End());
  }
  void TearDown() override {
    if (window_) {
      // The window is detached from the context before it is destroyed, and the remaining messages
      // run while the library is still up. The images stop last, after the window and the library
      // that use them.
      window_->pCodeContext = nullptr;
      window_->DestroyOwnWindow();
      window_->nReleaseReference();
    }
    ui::RunUntilIdle();
    testkinds::TakePendingCode();
    nEndControlsLibrary();
    // The profile is set for the whole process, so it must go back to the default or later tests
    // would run on the wrong device.
    display::SetDeviceProfile(display::DefaultDeviceProfile());
    images_.Stop();
  }
  static Bytes BarItem(const std::u16string& caption, const std::u16string& image, uint16_t command, int32_t state) {
    ItemSpec item;
    // The name comes from the caption, so items without a caption all share the name "OPT_".
    item.name = u"OPT_" + caption, item.caption = caption, item.image = image;
    item.command = command, item.state = state;
    return ItemRecord(item);
  }
  // Call this before Opened, since the kind of bar is chosen when the window is made.
  static void UseDevice(display::PlatformType platform) {
    display::DeviceProfile profile = display::DefaultDeviceProfile();
    profile.platform = platform;
    display::SetDeviceProfile(profile);
  }
  // A handheld window whose bar holds the items.
  CWindow* Opened(const std::vector<std::pair<bool, Bytes>>& items) {
    MenuSpec main;
    main.item.name = u"MENU_Main", main.item.caption = u"", main.item.command = 0;
    main.items = items;
    fixture::WindowSpec spec = windowfixtures::BasicWindow(7125);
    spec.handheldMode = 1, spec.statusBar = 0;
    spec.mainMenu = MenuRecord(main);
    spec.popups = {};
    spec.fieldList = windowfixtures::ListOf({});
    // Kept in window_ for TearDown, which destroys a single window; a second call in one test
    // would lose the first.
    window_ = windowfixtures::pOpenFromSpec(spec, &context_);
    ui::RunUntilIdle();
    return window_;
  }
  ui::Rect Button(uint32_t index) const {
    ui::Rect rect{};
    // The rectangle is in the bar's client coordinates, the same ones in which the tests read
    // pixels from a shot of the bar.
    EXPECT_TRUE(ui::SendMessage(window_->hMenuBar, ui::TB_GETITEMRECT, index, int32_t(reinterpret_cast<uintptr_t>(&rect))));
    return rect;
  }

  imagetest::CImageComponentHarness images_;
  FakeContext context_;
  CWindow* window_ = nullptr;
};

TEST_F(MenuBarImages, ABarItemsPictureAndMarkupImageShowInItsFirstColumn) {
  UseDevice(display::PlatformType::kStandardShell);
  CWindow* window = Opened({{false, BarItem(u"File", u"\\red.bmp", kPictureCommand, CMenuItem::kActive)},
                            {false, BarItem(u"Go", u"\x1B" u"BN\\blue.bmp[]]", kMarkupCommand, CMenuItem::kActive)},
                            {false, BarItem(u"Off", u"\\black.bmp", kGreyedCommand, CMenuItem::kGreyed)}});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui::IsWindow(window->hMenuBar)) << "the command bar";
  auto* main = dynamic_cast<CMenu*>(window->MenuBar);
  ASSERT_NE(main, nullptr);
  // Checked before the pixels, since the library draws the picture itself just for owner-drawn
  // items.
  ASSERT_TRUE(main->Items[0]->bIsOwnerDrawn()) << "an item with an image on this device";
  auto pixel = images_.Shot(window->hWnd(), window->hMenuBar);
  const ui::Rect picture = Button(0), markup = Button(1), greyed = Button(2);
  const int32_t middle = (picture.top + picture.bottom) / 2;
  // A picture 8 wide centred in 22 covers columns 7 to 14, so column 11 is inside it and column 23
  // is outside the whole area.
  EXPECT_EQ(pixel(picture.left + 11, middle), kRed) << "centred in the first 22 pixels";
  EXPECT_NE(pixel(picture.left + 23, middle), kRed) << "not past them";
  // Markup is drawn from the corner and not centred, so 3 pixels in and down falls inside the 8 by
  // 8 image.
  EXPECT_EQ(pixel(markup.left + 3, markup.top + 3), kBlue) << "the markup's image from the column's corner";
  // The picture is black all over, so the disabled look gives one known colour at any point of it.
  const uint32_t look = pixel(greyed.left + 11, middle);
  EXPECT_EQ(look, kShadow) << "a greyed item's picture in its disabled look (its black in the shadow colour)";
}

TEST_F(MenuBarImages, AMissingPictureIsNotSoughtAgainUntilTheImageNameIsSetAgain) {
  UseDevice(display::PlatformType::kStandardShell);
  // SetUp writes no late.bmp, so the load made while the window opens must fail.
  CWindow* window = Opened({{false, BarItem(u"File", u"\\late.bmp", kPictureCommand, CMenuItem::kActive)}});
  ASSERT_NE(window, nullptr);
  CMenuItem* item = dynamic_cast<CMenu*>(window->MenuBar)->Items[0];
  // Takes a new shot on each call, so the bar's current look is compared and not an earlier one.
  const auto shows = [&] {
    auto pixel = images_.Shot(window->hWnd(), window->hMenuBar);
    const ui::Rect button = Button(0);
    return pixel(button.left + 11, (button.top + button.bottom) / 2) == kRed;
  };
  EXPECT_FALSE(shows());
  EXPECT_EQ(item->pImage(), nullptr);
  // Measures and paints after the failed load do not seek the file again.
  images_.WriteBmp("late.bmp", 8, 8, kRed);
  // The file exists by now, so a missing picture here proves that the failure was remembered.
  EXPECT_FALSE(shows());
  EXPECT_EQ(item->pImage(), nullptr);
  CTypedValue name;
  name.SetString(u"\\late.bmp");
  // The name is the same as before. Setting the property must still clear the remembered failure
  // and load again.
  item->SetProperty52(&name);
  EXPECT_NE(item->pImage(), nullptr) << "the name set again loads it";
  EXPECT_TRUE(shows());
}

TEST_F(MenuBarImages, APocketPcBarShowsItsButtonsPicturesFromItsImageList) {
  UseDevice(display::PlatformType::kPocketPc);
  CWindow* window = Opened({{false, BarItem(u"File", u"\\red.bmp", kPictureCommand, CMenuItem::kActive)},
                            {false, BarItem(u"Go", u"", kMarkupCommand, CMenuItem::kActive)},
                            {false, BarItem(u"", u"\\blue.bmp", kGreyedCommand, CMenuItem::kActive)},
                            {false, BarItem(u"", u"\\key.bmp", kKeyCommand, CMenuItem::kActive)},
                            {false, BarItem(u"", u"\\clear.gif", kClearCommand, CMenuItem::kActive)}});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(ui::IsWindow(window->hMenuBar)) << "the shell's menu bar";
  // The message looks a button up by its command id, whereas Button takes a position.
  const auto imageOf = [&](uint32_t command) {
    ui::ToolButtonInfo info{};
    info.size = sizeof info, info.mask = ui::TBIF_IMAGE;
    ui::SendMessage(window->hMenuBar, ui::TB_GETBUTTONINFOW, command, int32_t(reinterpret_cast<uintptr_t>(&info)));
    return info.image;
  };
  const auto check = [&](const char* when) {
    // The numbers count pictures and not buttons: the first item has 0, the one without a picture
    // gets -2 and takes no place in the list, and the third item has 1.
    EXPECT_EQ(imageOf(kPictureCommand), 0) << when;
    EXPECT_EQ(imageOf(kMarkupCommand), -2) << when << ": no picture";
    EXPECT_EQ(imageOf(kGreyedCommand), 1) << when;
    // The rectangles are fetched on each check, because the second one follows a longer caption
    // that can move the buttons behind it.
    const ui::Rect picture = Button(0), imageOnly = Button(2);
    EXPECT_EQ(imageOnly.right - imageOnly.left, 22) << when << ": as wide as the image-only item measures";
    auto pixel = images_.Shot(window->hWnd(), window->hMenuBar);
    const int32_t middle = (picture.top + picture.bottom) / 2;
    EXPECT_EQ(pixel(picture.left + 12, middle), kRed) << when << ": the picture before the caption";
    EXPECT_EQ(pixel((imageOnly.left + imageOnly.right) / 2, middle), kBlue) << when;
    // The picture is filled with the colour that could serve as the list's transparent key. It
    // must stay visible, while the clear one below must not turn into that colour.
    const ui::Rect key = Button(3);
    EXPECT_EQ(pixel((key.left + key.right) / 2, middle), kKeyColour)
        << when << ": a picture without transparency keeps its pixels of the key colour";
    const ui::Rect clear = Button(4);
    EXPECT_NE(pixel((clear.left + clear.right) / 2, middle), kKeyColour)
        << when << ": a transparent picture shows the bar through it";
  };
  check("made");
  CTypedValue caption;
  caption.SetString(u"Run");
  // Changing one caption makes the bar anew, and the second check demands the same image numbers
  // and pixels as the first.
  dynamic_cast<CMenu*>(window->MenuBar)->Items[1]->SetProperty5(&caption);
  check("the bar redone");
}

}  // namespace
