// A window records the field that took its focus and the one before; a
// field that can take the keyboard focus no more gives it on.
#include <gtest/gtest.h>

#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

using FocusFieldRecord = FormWindowTest;

TEST_F(FocusFieldRecord, EachFieldTakingTheFocusBecomesTheWindowsFocusField) {
  Opened();
  Focus(u"EDT_First");
  Focus(u"EDT_Second");
  EXPECT_EQ(window_->pFocusField, Field(u"EDT_Second"));
  EXPECT_EQ(window_->pPreviousFocusField, Field(u"EDT_First"));
  // The focus given directly records it as well.
  Field(u"BTN_OK")->SetFocusDirect();
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"BTN_OK");
  EXPECT_EQ(window_->pFocusField, Field(u"BTN_OK"));
  EXPECT_EQ(window_->pPreviousFocusField, Field(u"EDT_Second"));
}

// State 5 (read-only to the read-only test) on a field that cannot take the
// keyboard focus moves the focus on, as any other state but 0 does.
TEST_F(FocusFieldRecord, AStateOtherThanActiveOnAFieldThatCannotTakeTheKeyboardFocusMovesItOn) {
  Opened();
  Focus(u"EDT_Second");
  CField* second = Field(u"EDT_Second");
  second->bTabFlag2 = 0;
  second->SetState(5);
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_Third");
  second->bTabFlag2 = 1;
  second->SetState(CField::kActive);
  Focus(u"EDT_Second");
  second->SetState(5);
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_Second") << "a field that can still take it keeps it";
}

}  // namespace
