// The focus leaves a field that is hidden or greyed while it has it.
#include <gtest/gtest.h>

#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

using HiddenFieldFocus = FormWindowTest;

TEST_F(HiddenFieldFocus, HidingTheFieldWithTheFocusMovesItToTheNextField) {
  Opened();
  Focus(u"EDT_Second");
  CTypedValue hidden;
  hidden.SetBoolean(false);
  Field(u"EDT_Second")->SetProperty73(&hidden);
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_Third");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"enter EDT_Third"})) << "a move on runs no leave handler";
}

TEST_F(HiddenFieldFocus, HidingAnotherFieldLeavesTheFocusWhereItIs) {
  Opened();
  Focus(u"EDT_First");
  Field(u"EDT_Second")->ShowField(false);
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_First");
  EXPECT_TRUE(log.empty());
}

TEST_F(HiddenFieldFocus, TheStateHiddenMovesTheFocusOnToo) {
  Opened();
  Focus(u"EDT_Third");
  Field(u"EDT_Third")->SetState(CField::kHidden);
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"BTN_OK");
}

// A group hidden at once hides every member's window in one batch; the
// focus leaves the member that had it.
TEST_F(HiddenFieldFocus, AGroupHiddenAtOnceHidesItsMembersAndMovesTheFocusOn) {
  Opened();
  for (const char16_t* name : {u"EDT_First", u"EDT_Second"}) Field(name)->pszNote = u"Pair";
  window_->AddGroup(u"Pair");
  Focus(u"EDT_Second");
  window_->SetGroupVisible(u"Pair", false);
  ui::RunUntilIdle();
  for (const char16_t* name : {u"EDT_First", u"EDT_Second"}) {
    EXPECT_FALSE(Field(name)->bVisible);
    EXPECT_FALSE(ui::IsWindowVisible(Field(name)->hWnd()));
  }
  EXPECT_EQ(FocusName(), u"EDT_Third");
  window_->SetGroupVisible(u"Pair", true);
  for (const char16_t* name : {u"EDT_First", u"EDT_Second"}) EXPECT_TRUE(ui::IsWindowVisible(Field(name)->hWnd()));
  EXPECT_TRUE(ui::IsWindowVisible(Field(u"EDT_Third")->hWnd()));
}

}  // namespace
