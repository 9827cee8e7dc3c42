// A window's own properties read and written by id through the library's
// property table, as the machine reaches them: the title, the parked
// state, the option bits, the alias, the return value and the free texts,
// the current plane and the scroll area.
#include <gtest/gtest.h>

#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/colours/Colours.h"
#include "controls/objectmodel/language/PropertyAccessors.h"
#include "controls/windows/functions/WindowLookup.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

class WindowProperties : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    Opened();
  }
  void Write(uint32_t id, int32_t number) {
    CTypedValue value;
    value.SetInt32(number);
    EXPECT_TRUE(bSetPropertyThroughTable(window_, id, &value, nullptr)) << id;
  }
  void Write(uint32_t id, const char16_t* text) {
    CTypedValue value;
    value.SetString(text);
    EXPECT_TRUE(bSetPropertyThroughTable(window_, id, &value, nullptr)) << id;
  }
  int32_t nRead(uint32_t id) {
    CTypedValue value;
    EXPECT_TRUE(bGetPropertyThroughTable(window_, id, &value)) << id;
    int32_t number = -99;
    value.nGetInt32(&number);
    return number;
  }
  std::u16string Text(uint32_t id) {
    CTypedValue value;
    EXPECT_TRUE(bGetPropertyThroughTable(window_, id, &value)) << id;
    const char16_t* text = nullptr;
    return value.nGetTextW(&text) == 0 && text ? text : u"(none)";
  }
  ui::Rect Place() {
    ui::Rect rect{};
    ui::WindowRect(window_->hWnd(), &rect);
    return rect;
  }
};

TEST_F(WindowProperties, TheTitleIsWrittenByItsThreeIdsAndShownInTheCaption) {
  for (const auto& [id, title] : {std::pair{32u, u"By 32"}, {1u, u"By 1"}, {5u, u"By 5"}}) {
    Write(id, title);
    EXPECT_EQ(Text(32), title) << id;
    EXPECT_EQ(Text(5), title) << id;
    char16_t caption[32] = {};
    ui::WindowText(window_->hWnd(), caption, 32);
    EXPECT_EQ(std::u16string(caption), title) << id;
  }
}

TEST_F(WindowProperties, TheBackgroundColourReadsAsRgbAndComesBackFromItsCreation) {
  const int32_t created = nRead(18);
  EXPECT_NE(created, -1) << "a window is made with a colour";
  struct Row {
    int32_t written, read;
  } rows[] = {{0x00123456, 0x00123456}, {int32_t(0xFF000000), -1}, {-1, -1}, {-3, created}, {0x000000FF, 0xFF}};
  for (const Row& row : rows) {
    Write(18, row.written);
    EXPECT_EQ(nRead(18), row.read) << row.written;
  }
  Write(18, -2);
  EXPECT_EQ(uint32_t(nRead(18)), nColourToRgb(kColourButtonFace)) << "the default colour";
  EXPECT_EQ(nRead(2), 1) << "the window's type";
}

TEST_F(WindowProperties, AParkedWindowComesBackWhereItWas) {
  const ui::Rect before = Place();
  Write(19, CWindow::kStateParked);
  EXPECT_EQ(Place().left, CWindow::kParkedAt);
  EXPECT_EQ(Place().top, CWindow::kParkedAt);
  EXPECT_EQ(nRead(19), CWindow::kStateParked);
  Write(19, CWindow::kStateParked);
  Write(19, 0);
  EXPECT_EQ(Place().left, before.left) << "parking twice keeps the first place";
  EXPECT_EQ(Place().top, before.top);
  EXPECT_EQ(nRead(19), 0);
  Write(19, CField::kGreyed);
  EXPECT_EQ(nRead(19), CField::kGreyed) << "any other value is the field's state";
  EXPECT_EQ(Place().left, before.left);
}

TEST_F(WindowProperties, TheStatusBarOptionIsWrittenAsFourAndReadAsOne) {
  struct Row {
    int32_t written, read;
  } rows[] = {{0x4, 0x1}, {0x4 | 0x8, 0x1 | 0x8}, {0x1, 0}, {0x40 | 0x400, 0x40 | 0x400}, {0x8 | 0x40, 0x8 | 0x40}};
  for (const Row& row : rows) {
    Write(62, row.written);
    EXPECT_EQ(nRead(62), row.read) << row.written;
  }
}

TEST_F(WindowProperties, TheAliasFindsTheWindowAndTheTextsAreKept) {
  Write(64, u"Second");
  EXPECT_EQ(Text(64), u"Second");
  EXPECT_EQ(std::u16string(window_->pAliasOrName()), u"Second");
  EXPECT_EQ(pFindWindow(u"Second"), window_);
  Write(64, u"");
  EXPECT_EQ(std::u16string(window_->pAliasOrName()), u"WIN_Form") << "no alias: the name";
  Write(45, u"one");
  Write(46, u"two");
  EXPECT_EQ(Text(45), u"one");
  EXPECT_EQ(Text(46), u"two");
  Write(42, 7);
  EXPECT_EQ(nRead(42), 7);
  EXPECT_EQ(window_->vReturnValue.nLowType(), kTypeInt32);
  Write(17, 5);
  EXPECT_EQ(nRead(17), 0);
  Write(123, 1);
  EXPECT_EQ(window_->bMovableByDrag, 1u);
}

TEST_F(WindowProperties, TheStatusBarComesAndGoesWithItsFlag) {
  Write(112, 1);
  EXPECT_NE(window_->hStatusBar(), 0u);
  EXPECT_EQ(nRead(112), 1);
  Write(112, 0);
  EXPECT_EQ(window_->hStatusBar(), 0u);
}

// A frame flag changed since the opening reaches the live window with the
// next write of the status bar flag, whichever way the flag goes.
TEST_F(WindowProperties, TheStatusBarFlagRefreshesTheLiveWindowsStylesAndFrame) {
  const auto thickFrame = [&] { return (ui::WindowWord(window_->hWnd(), ui::GWL_STYLE) & ui::WS_THICKFRAME) != 0; };
  const bool resizable = window_->bResizable != 0;
  ASSERT_EQ(thickFrame(), resizable);
  for (const int32_t flag : {1, 0}) {
    window_->bResizable = resizable ? 0 : 1;
    Write(112, flag);
    EXPECT_EQ(thickFrame(), !resizable) << flag;
    window_->bResizable = resizable ? 1 : 0;
    Write(112, flag);
    EXPECT_EQ(thickFrame(), resizable) << flag;
  }
  EXPECT_EQ(window_->hStatusBar(), 0u);
}

TEST_F(WindowProperties, AFocusedFieldThePlaneHidesGivesTheFocusOn) {
  CField* second = Field(u"EDT_Second");
  second->nPlane = 1;
  Focus(u"EDT_First");
  Write(33, 2);
  EXPECT_EQ(nRead(33), 2);
  EXPECT_FALSE(ui::IsWindowVisible(second->hWnd()));
  EXPECT_EQ(FocusName(), u"EDT_First") << "a field still shown keeps the focus";
  Write(33, 1);
  EXPECT_TRUE(ui::IsWindowVisible(second->hWnd()));
  Focus(u"EDT_Second");
  Write(33, 2);
  EXPECT_NE(FocusName(), u"EDT_Second");
  EXPECT_NE(FocusName(), u"(none)");
}

TEST_F(WindowProperties, TheScrollAreaHeightIsKeptAndTheWidthLeftAsItWas) {
  const int32_t width = window_->nClientWidth2;
  Write(181, 900);
  EXPECT_EQ(nRead(181), 900);
  EXPECT_EQ(window_->nClientWidth2, width);
  window_->SetScrollArea(500, -1);
  EXPECT_EQ(window_->nClientWidth2, 500);
  EXPECT_EQ(nRead(181), 900);
}

}  // namespace
