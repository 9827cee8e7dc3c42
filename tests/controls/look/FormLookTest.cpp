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
                            PlainButton(u"BTN_OK", u"OK", {10, 80, 90, 108}, 2),
                            PlainButton(u"BTN_Cancel", u"Cancel", {100, 80, 180, 108}, 3)});
}

class FormLook : public LookTest {};

TEST_F(FormLook, EditFieldsShowTheirTextInsideTheirFrames) {
  if (!screenreading::bOcrAvailable()) GTEST_SKIP() << "tesseract is not installed";
  ASSERT_TRUE(OpenedWindow(Form()));
  Focus(u"EDT_Name");
  ui::TypeText(u"Ann Lee");
  Focus(u"EDT_Phone");
  ui::TypeText(u"555-0100");
  Focus(u"BTN_Cancel");
  screenreading::KeepScreen("form");
  EXPECT_EQ(Read(u"EDT_Name"), "Ann Lee");
  EXPECT_EQ(Read(u"EDT_Phone"), "555-0100");
  EXPECT_EQ(Read(u"BTN_OK"), "OK");
  EXPECT_EQ(Read(u"BTN_Cancel"), "Cancel");
}

}  // namespace
}  // namespace look
