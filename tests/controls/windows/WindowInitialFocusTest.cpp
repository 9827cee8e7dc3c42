// The focus a window gives when it opens.
#include <gtest/gtest.h>

#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

using InitialFocus = FormWindowTest;

TEST_F(InitialFocus, TheFirstFieldInTabOrderTakesTheFocusWithItsEntryEvent) {
  window_ = Loaded(FormWindow());
  EventLog first(&log, u"EDT_First");
  // Attached before opening, or the entry event would be missed.
  Field(u"EDT_First")->pEventObserver = &first;
  ASSERT_TRUE(Open(window_, false));
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_First");
  EXPECT_EQ(log, (std::vector<std::u16string>{u"enter EDT_First"}));
  // The log is a local object and the field outlives it, so the observer must be detached before
  // the test returns.
  Field(u"EDT_First")->pEventObserver = nullptr;
}

TEST_F(InitialFocus, AFocusGivenByTheInitialisationIsKept) {
  window_ = Loaded(FormWindow());
  // Creating and opening are separate steps here, which leaves room to set the focus in between,
  // as initialisation code would.
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  Field(u"EDT_Third")->bTakeFocus(CField::kReasonCode, nullptr);
  window_->RunOpening();
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_Third");
}

TEST_F(InitialFocus, AFieldThatCannotTakeTheFocusIsPassedOver) {
  window_ = Loaded(FormWindow());
  ASSERT_TRUE(window_->CreateSystemWindow(false));
  // Greyed before the opening chooses a field, so the choice moves on to the next in tab order.
  Field(u"EDT_First")->ApplyState(CField::kGreyed);
  window_->RunOpening();
  ui::RunUntilIdle();
  EXPECT_EQ(FocusName(), u"EDT_Second");
}

TEST_F(InitialFocus, AWindowWithoutFieldsTakesTheFocusItself) {
  fixture::WindowSpec spec = FormWindow();
  // With no field to choose, the window's own handle must hold the focus.
  spec.fieldList = ListOf({});
  window_ = Loaded(spec);
  ASSERT_TRUE(Open(window_, false));
  ui::RunUntilIdle();
  EXPECT_EQ(ui::GetFocus(), window_->hWnd());
}

}  // namespace
