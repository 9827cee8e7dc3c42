// What a window of edit fields and buttons shows: the fields' texts and
// the buttons' captions read back from the screen, inside the rectangles
// their descriptions give.
#include <gtest/gtest.h>

#include "platform/ui/Testing.h"
#include "tests/controls/look/LookFixture.h"

namespace look {
namespace {

namespace ui = platform::ui;

fixture::WindowSpec Form() {
  return WindowOf(u"Form", {PlainEdit(u"EDT_Name", {10, 10, 170, 34}, 0), PlainEdit(u"EDT_Phone", {10, 44, 170, 68}, 1),
                            PlainButton(u"BTN_Save", u"Save", {10, 80, 90, 108}, 2),
                            PlainButton(u"BTN_Delete", u"Delete", {100, 80, 180, 108}, 3)});
}

class FormLook : public LookTest {};

TEST_F(FormLook, EditFieldsShowTheirTextInsideTheirFrames) {
  if (!screenreading::bOcrAvailable()) GTEST_SKIP() << "tesseract is not installed";
  ASSERT_TRUE(OpenedWindow(Form()));
  Focus(u"EDT_Name");
  ui::TypeText(u"Ann Lee");
  Focus(u"EDT_Phone");
  ui::TypeText(u"555-0100");
  Focus(u"BTN_Delete");
  screenreading::KeepScreen("form");
  EXPECT_EQ(Read(u"EDT_Name"), "Ann Lee");
  EXPECT_EQ(Read(u"EDT_Phone"), "555-0100");
  // Inside the focus rectangle of the button that has the focus.
  EXPECT_EQ(Read(u"BTN_Save", 5), "Save");
  EXPECT_EQ(Read(u"BTN_Delete", 5), "Delete");
}

}  // namespace
}  // namespace look

namespace look {
namespace {

uint32_t Brightness(uint32_t pixel) { return (pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF); }

class FormGeometry : public LookTest {};

// Raised: lit on the top and left, shaded on the bottom and right; pressed
// it sinks (the shading swaps); an edit field is sunken.
TEST_F(FormGeometry, ButtonsAreRaisedAndSinkWhilePressedEditsAreSunken) {
  ASSERT_TRUE(OpenedWindow(Form()));
  auto lighting = [&](const char16_t* name) {
    const ui::Rect r = ScreenRect(name);
    std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
    return int32_t(Brightness(screen->Read(r.left, r.top))) - int32_t(Brightness(screen->Read(r.right - 1, r.bottom - 1)));
  };
  EXPECT_GT(lighting(u"BTN_Save"), 0) << "raised";
  EXPECT_LT(lighting(u"EDT_Name"), 0) << "sunken";
  auto* button = dynamic_cast<CButton*>(Field(u"BTN_Save"));
  ASSERT_NE(button, nullptr);
  button->SetVisualState(CButton::kPressed);
  ui::RunUntilIdle();
  EXPECT_LT(lighting(u"BTN_Save"), 0) << "pressed";
}

// The typed text lies inside the field's frame, and the frame's inside
// is not drawn over the field's edge.
TEST_F(FormGeometry, AFieldsTextLiesInsideItsFrame) {
  ASSERT_TRUE(OpenedWindow(Form()));
  Focus(u"EDT_Name");
  ui::TypeText(u"Ann Lee");
  Focus(u"BTN_Save");
  const ui::Rect field = ScreenRect(u"EDT_Name");
  const ui::Rect inside{field.left + 2, field.top + 2, field.right - 2, field.bottom - 2};
  std::shared_ptr<platform::gdi::Surface> screen = platform::display::ScreenCopy();
  const ui::Rect ink = screenreading::InkBounds(*screen, inside, screen->Read(inside.left + 1, inside.top + 1));
  ASSERT_FALSE(ink.IsEmpty()) << "no text drawn";
  EXPECT_GE(ink.left, inside.left + 1);
  EXPECT_GE(ink.top, inside.top + 1);
  EXPECT_LE(ink.right, inside.right - 1);
  EXPECT_LE(ink.bottom, inside.bottom - 1);
  EXPECT_LT(std::abs((ink.top - inside.top) - (inside.bottom - ink.bottom)), 4) << "the line is centred";
}

}  // namespace
}  // namespace look
