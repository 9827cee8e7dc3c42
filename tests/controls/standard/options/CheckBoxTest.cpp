/*
 * Drives a check box field in a window and checks how it lays out, paints, reacts to mouse and
 * keyboard, answers messages and remembers its value. The CheckBox fixture opens the window, loads
 * the field from a spec and gives it a layout; a test then sends messages straight to the field's
 * window and reads the options' state back. Option rectangles come from that layout, so Open has
 * to run before Click or a hit test. An EventCounter attached to the field counts value changes,
 * which tells one change of several options from several single changes.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <string>

#include "common/values/CTypedValue.h"
#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/windows/LiveRegistry.h"
#include "platform/display/Backend.h"
#include "platform/display/Png.h"
#include "platform/ui/Input.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Window.h"
#include "controls/standard/options/ItemFieldHandler.h"
#include "tests/controls/remembered/MapStore.h"
#include "tests/controls/standard/options/OptionsFixture.h"

namespace optionstest {
namespace {

namespace ui = platform::ui;

constexpr uint32_t kLeftButtonDown = 0x0201, kLeftButtonUp = 0x0202, kMouseMove = 0x0200, kKeyDown = 0x0100;

// Adds one for kEventValueChanged and nothing for other events, so focus moves and exits do not
// disturb the counts the tests expect.
struct EventCounter final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override { changes += event == CCheckBox::kEventValueChanged ? 1 : 0; }
  int changes = 0;
};

// Packs a point as mouse messages carry it in lParam: y in the high 16 bits, x in the low 16. The
// mask keeps a negative x from spilling its sign bits into y. For example (5, 3) gives 0x00030005.
int32_t At(ui::Point point) { return int32_t(uint32_t(point.y) << 16 | (uint32_t(point.x) & 0xFFFF)); }

// Halves with integer division. A rectangle of no width gives a point on its own edge, which the
// hidden-option test uses for its miss.
ui::Point Centre(const ui::Rect& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// A check box of a window on the headless display.
class CheckBox : public OptionsTest {
 protected:
  // Builds the field in a fixed order: parent window first, then the field, then the field's own
  // window inside the parent. It returns void because the fatal ASSERT macros need that.
  void Open(const CheckBoxSpec& spec, int32_t width = 200, int32_t height = 100) {
    ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 260, 160}));
    box_ = LoadKind<CCheckBox>(CCheckBox::kControlType, spec, width, height);
    ASSERT_NE(box_, nullptr);
    ASSERT_TRUE(box_->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    // The counter is attached after the field window exists, so events of loading and creation are
    // not counted.
    box_->pEventObserver = &counter_;
    ui::RunUntilIdle();
    // The layout is run again once the queue is empty, so the option rectangles are current when a
    // test reads them.
    box_->Relayout();
  }
  void TearDown() override {
    // The observer is taken off before the base class tears down. One test hangs a local observer
    // on the field, and that object is already gone at this point. The null test covers an Open
    // that stopped before the field was loaded.
    if (box_) box_->pEventObserver = nullptr;
    OptionsTest::TearDown();
  }
  // Runs the handler before it returns, so a test can check the state on the next line without
  // emptying the queue. The result is the handler's answer, which the private-message test
  // compares.
  int32_t Send(uint32_t message, uint32_t wParam, int32_t lParam) {
    return ui::SendMessage(box_->hWnd(), message, wParam, lParam);
  }
  // Presses and releases at one point, which makes a complete click. The rectangle is read afresh
  // on each call, so a click follows the option if the layout has moved it.
  void Click(int32_t index) {
    const ui::Point point = Centre(box_->pOption(index)->optionRect);
    Send(kLeftButtonDown, 0, At(point));
    Send(kLeftButtonUp, 0, At(point));
  }
  // The argument sets the third state on the field's spec; the options' own threeState keeps its
  // default.
  static CheckBoxSpec Three(int32_t threeState = 0) {
    CheckBoxSpec spec;
    spec.options = Captions({u"Red", u"Green", u"Blue"});
    spec.threeState = threeState;
    return spec;
  }

  CCheckBox* box_ = nullptr;
  EventCounter counter_;
};

TEST_F(CheckBox, ItFollowsItsWindowOnlyWhileTheWindowIsShown) {
  Open(Three());
  EXPECT_EQ(box_->ancestorHidden, 0);
  EXPECT_EQ(box_->UpdateLayoutFromParent(), window_);
  // The numbers are the standard show commands: 0 hides the window, 5 shows it. The test then
  // calls ResizeFields itself, because ancestorHidden is checked as the result of a layout pass.
  ui::ShowWindow(window_->hWnd(), 0);
  window_->ResizeFields(window_->hWnd(), 0, 0, true);
  EXPECT_EQ(box_->ancestorHidden, 1) << "the layout after the window's resize saw it hidden";
  EXPECT_EQ(box_->UpdateLayoutFromParent(), nullptr);
  ui::ShowWindow(window_->hWnd(), 5);
  window_->ResizeFields(window_->hWnd(), 0, 0, true);
  EXPECT_EQ(box_->ancestorHidden, 0);
}

// Options fill a column from top to bottom before the next one starts. Five options in two columns
// need three rows, so 0, 1 and 2 stand on the left, while 3 and 4 stand level with 0 and 1.
TEST_F(CheckBox, FiveOptionsInTwoColumnsPutThreeInTheFirstAndTwoInTheSecond) {
  CheckBoxSpec spec;
  spec.columns = 2;
  spec.spreadRows = 0;
  spec.options = Captions({u"One", u"Two", u"Three", u"Four", u"Five"});
  Open(spec);
  auto left = [&](int32_t i) { return box_->pOption(i)->optionRect.left; };
  auto top = [&](int32_t i) { return box_->pOption(i)->optionRect.top; };
  EXPECT_EQ(left(0), left(1));
  EXPECT_EQ(left(1), left(2));
  EXPECT_EQ(left(3), left(4));
  // The 2 allows for rectangles that are inflated by 1 on both sides: neighbours may overlap by
  // one pixel and still pass.
  EXPECT_GT(left(3), box_->pOption(2)->optionRect.right - 2) << "the second column starts after the first";
  EXPECT_EQ(top(3), top(0));
  EXPECT_EQ(top(4), top(1));
  EXPECT_LT(top(0), top(1));
  EXPECT_LT(top(1), top(2));
  EXPECT_EQ(left(0), 3) << "3 pixels in: one in from the cell, inflated by 1";
}

// Works out by hand the smallest outer size that holds the options and compares it with what the
// field makes of a proposed rectangle. Three options in two columns put 0 and 1 in the first and 2
// in the second.
TEST_F(CheckBox, ASizeRequestIsWidenedUntilEveryColumnAndRowFits) {
  CheckBoxSpec spec;
  spec.columns = 2;
  spec.options = Captions({u"One", u"A longer caption", u"Three"});
  Open(spec);
  auto size = [&](int32_t i) { return box_->pOption(i)->Measure(0, 10000, 1); };
  // What the border takes: the outer size less the client size. It is added below because the
  // proposed rectangle is an outer one.
  const int32_t frameX = box_->nWidth - box_->nClientWidth, frameY = box_->nHeight - box_->nClientHeight;
  // A column is as wide as its widest option plus 5, so the long caption of option 1 sets the
  // first column.
  const int32_t width = std::max(size(0).cx, size(1).cx) + 5 + size(2).cx + 5 + frameX;
  // Each option adds 5 to its column's height, hence 10 for two and 5 for one. The taller column
  // counts, and a last 5 is added once.
  const int32_t height = std::max(size(0).cy + size(1).cy + 10, size(2).cy + 5) + 5 + frameY;
  // The rows are a rectangle of one pixel that has to grow, one that fits exactly and stays, one
  // with 7 and 3 pixels to spare that is kept, and one whose maximum is a pixel under the needed
  // width. That maximum cuts the width and leaves the height alone.
  struct Row {
    ui::Rect proposed;
    int32_t maxWidth, wantWidth, wantHeight;
  } rows[] = {
      {{10, 20, 11, 21}, CField::kNoMaximum, width, height},
      {{10, 20, 10 + width, 20 + height}, CField::kNoMaximum, width, height},
      {{10, 20, 10 + width + 7, 20 + height + 3}, CField::kNoMaximum, width + 7, height + 3},
      {{10, 20, 11, 21}, width - 1, width - 1, height},
  };
  for (const Row& row : rows) {
    box_->nMaxWidth = row.maxWidth;
    ui::Rect rect = row.proposed;
    // The message carries the rectangle's address in lParam. The address is registered just before
    // the send and removed right after it, because the rectangle lives for one pass of the loop.
    LivePrivateRequests().Add(&rect);
    Send(CInteractiveField::kMsgSizeLimits, 0, int32_t(uintptr_t(&rect)));
    LivePrivateRequests().Remove(&rect);
    // The left and top edges stay where they were proposed; the size grows to the right and
    // downwards.
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right - rect.left, row.wantWidth) << "the maximum still applies after the widening";
    EXPECT_EQ(rect.bottom - rect.top, row.wantHeight);
  }
}

TEST_F(CheckBox, ItsColoursAreItsAppearancesAndTheCreationColourPutsTheFirstOnesBack) {
  Open(Three());
  // The first colours are read before anything is written, since writing -3 has to bring exactly
  // these back.
  const uint32_t text = box_->nGetAppearanceColour(CField::kAppearanceText);
  const uint32_t back = box_->nGetAppearanceColour(CField::kAppearanceBack);
  // Takes the setter as a member pointer, so the text colour and the back colour go through the
  // same steps.
  auto set = [&](ILanguageObject* (CCheckBox::*setter)(CTypedValue*), int32_t colour) {
    CTypedValue value;
    value.SetInt32(colour);
    (box_->*setter)(&value);
  };
  set(&CCheckBox::SetProperty20, 0x102030);
  set(&CCheckBox::SetProperty21, 0x405060);
  EXPECT_EQ(box_->nGetAppearanceColour(CField::kAppearanceText), 0x102030u);
  EXPECT_EQ(box_->nGetAppearanceColour(CField::kAppearanceBack), 0x405060u);
  // The colour used for the background follows the back appearance and is not a second copy that
  // could go stale.
  EXPECT_EQ(box_->nBackgroundColour(), 0x405060u);
  CTypedValue out;
  box_->GetProperty20(&out);
  int32_t read = 0;
  out.nGetInt32(&read);
  EXPECT_EQ(read, 0x102030);
  set(&CCheckBox::SetProperty20, -3);
  set(&CCheckBox::SetProperty21, -3);
  EXPECT_EQ(box_->nGetAppearanceColour(CField::kAppearanceText), text);
  EXPECT_EQ(box_->nGetAppearanceColour(CField::kAppearanceBack), back);
}

TEST_F(CheckBox, HiddenOptionsTakeNoPlaceWhenTheFieldSkipsThem) {
  CheckBoxSpec spec;
  spec.options = Captions({u"One", u"Two", u"Three"});
  spec.options[1].visible = 0;
  Open(spec);
  EXPECT_EQ(box_->pOption(1)->optionRect.right, box_->pOption(1)->optionRect.left) << "not placed";
  // The hidden option's rectangle has no width, so even its own centre hits nothing.
  EXPECT_EQ(box_->HitTestOption(Centre(box_->pOption(1)->optionRect), false), CCheckBox::kNoOption);
  // Moving on from option 0 passes hidden option 1 and lands on 2.
  EXPECT_EQ(box_->NextActiveOption(0), 2);
}

// Check values are 1 for checked, 2 for unchecked and 3 for indeterminate. With the third state
// the cycle is 2, 1, 3, 2; without it 2, 1, 2. An option found at 3 after the third state was
// turned off still gets out of it, to 2.
TEST_F(CheckBox, CyclingFollowsTheThirdStateSetting) {
  struct Row {
    int32_t threeState, from, to;
  } rows[] = {{1, 2, 1}, {1, 1, 3}, {1, 3, 2}, {0, 2, 1}, {0, 1, 2}, {0, 3, 2}};
  Open(Three());
  for (const Row& row : rows) {
    box_->SetThreeState(row.threeState != 0);
    // The starting value is written to the member directly, so a row does not depend on where the
    // row before it ended.
    box_->pOption(0)->checkValue = row.from;
    box_->CycleOptionValue(0);
    EXPECT_EQ(box_->pOption(0)->checkValue, row.to) << row.threeState << ": " << row.from;
  }
}

TEST_F(CheckBox, AClickOnAnOptionChecksItRunsTheValueEventAndTheValueReadsBack) {
  Open(Three());
  Click(1);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kChecked);
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kUnchecked);
  EXPECT_EQ(counter_.changes, 1);
  EXPECT_EQ(box_->focusIndex, 1);
  CTypedValue value;
  // The value property does not use the check value's numbering: unchecked is stored as 2. A
  // checked option happens to be 1 in both.
  box_->pOption(1)->GetProperty1(&value);
  int32_t number = 0;
  value.nGetInt32(&number);
  EXPECT_EQ(number, 1);
  // With two states a second click on the same option takes it back to unchecked.
  Click(1);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kUnchecked);
  // The press may capture the mouse, so the release has to leave no window holding it.
  EXPECT_EQ(ui::GetCapture(), ui::Hwnd(0));
}

TEST_F(CheckBox, AReleaseOutsideThePressedOptionChangesNothing) {
  Open(Three());
  const ui::Point pressed = Centre(box_->pOption(0)->optionRect);
  const ui::Point elsewhere = Centre(box_->pOption(2)->optionRect);
  Send(kLeftButtonDown, 0, At(pressed));
  EXPECT_EQ(box_->pOption(0)->pressed, 1);
  // A wParam of 1 says the left button is still down, so this is a drag and not a plain move.
  Send(kMouseMove, 1, At(elsewhere));
  EXPECT_EQ(box_->pOption(0)->pressed, 0) << "the pressed look leaves with the pointer";
  Send(kLeftButtonUp, 0, At(elsewhere));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(box_->pOption(i)->checkValue, COption::kUnchecked);
  // No value event may run either, since a listener would take it for a change.
  EXPECT_EQ(counter_.changes, 0);
}

TEST_F(CheckBox, AGreyedOptionIsNotHitAndTheFieldsValueIsTheFirstOptions) {
  CheckBoxSpec spec = Three();
  // State 4 is greyed. It is set in the spec, so the field is already laid out with it.
  spec.options[0].state = 4;
  Open(spec);
  Click(0);
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kUnchecked);
  // With true as the second argument the hit test also finds greyed options; the click above used
  // no such permission and left the option unchecked.
  EXPECT_EQ(box_->HitTestOption(Centre(box_->pOption(0)->optionRect), true), 0) << "when greyed options are asked for";
  CTypedValue yes;
  yes.SetString(u"Oui");
  // Greying stops the mouse but not a write from code: the field's value goes to option 0, and
  // reading the field gives that option's value as 1.
  box_->SetProperty1(&yes);
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kChecked);
  CTypedValue read;
  box_->GetProperty1(&read);
  int32_t number = 0;
  read.nGetInt32(&number);
  EXPECT_EQ(number, 1);
}

TEST_F(CheckBox, TheSpaceBarAndTheArrowsWorkOnTheFocusedOption) {
  Open(Three(1));
  ASSERT_TRUE(box_->bTakeFocus(CField::kReasonUser, nullptr));
  // No option has the focus index yet, so the space bar first settles on option 0 and then checks
  // it, both in one key press.
  Send(kKeyDown, ui::VK_SPACE, 0);
  EXPECT_EQ(box_->focusIndex, 0) << "the first active option takes the focus";
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kChecked);
  // Three presses from option 0 go to 1, to 2 and then nowhere, as this window has no other field
  // to move to.
  Send(kKeyDown, ui::VK_DOWN, 0);
  Send(kKeyDown, ui::VK_DOWN, 0);
  Send(kKeyDown, ui::VK_DOWN, 0);
  EXPECT_EQ(box_->focusIndex, 2) << "the last option stays";
  // Two presses take option 2 from unchecked to checked and on to indeterminate, because the field
  // was opened with the third state.
  Send(kKeyDown, ui::VK_SPACE, 0);
  Send(kKeyDown, ui::VK_SPACE, 0);
  EXPECT_EQ(box_->pOption(2)->checkValue, COption::kIndeterminate);
  Send(kKeyDown, ui::VK_UP, 0);
  EXPECT_EQ(box_->focusIndex, 1);
  // One change on option 0 and two on option 2. The arrow keys change no value and add nothing.
  EXPECT_EQ(counter_.changes, 3);
}

// Entering the field marks its first selectable option; leaving it while
// an option is pressed leaves none pressed.
TEST_F(CheckBox, TheFocusMarksTheFirstSelectableOptionAndLeavingReleasesAPressedOne) {
  Open(Three());
  // Greyed before the field first gets the focus, because the option to mark is chosen on
  // entering.
  box_->pOption(0)->state = COption::kGreyed;
  ASSERT_EQ(box_->focusIndex, CCheckBox::kNoOption);
  ui::SetFocus(box_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(box_->focusIndex, 1) << "the greyed first option is passed";
  const ui::Point point = Centre(box_->pOption(2)->optionRect);
  // A press without a release leaves the option pressed, the state that losing the focus has to
  // clear.
  Send(kLeftButtonDown, 0, At(point));
  ASSERT_EQ(box_->pOption(2)->pressed, 1);
  ui::SetFocus(window_->hWnd());
  ui::RunUntilIdle();
  EXPECT_EQ(box_->pOption(2)->pressed, 0);
  ui::SetFocus(box_->hWnd());
  ui::RunUntilIdle();
  // Coming back gives 1 again, although the last press was on option 2.
  EXPECT_EQ(box_->focusIndex, 1) << "a selectable current option stays current";
}

// Up on the first option and down on the last give the focus to the
// fields before and after; left and right at the ends do nothing.
TEST_F(CheckBox, UpOnTheFirstOptionAndDownOnTheLastLeaveTheField) {
  // Open would load a single field; leaving by arrow key needs a second one to go to, so this test
  // sets up its window itself.
  ASSERT_TRUE(bOpenTopLevel(window_, {0, 0, 260, 200}));
  Load({SizedRecord(CCheckBox::kControlType, CheckBoxPart(Three()), 200, 100, 0),
        SizedRecord(CCheckBox::kControlType, CheckBoxPart(Three()), 200, 60, 1)});
  auto* first = dynamic_cast<CCheckBox*>(window_->pFieldAt(0));
  auto* second = dynamic_cast<CCheckBox*>(window_->pFieldAt(1));
  // A null here means a missing field or one of another type, as dynamic_cast gives null for both.
  ASSERT_TRUE(first && second);
  for (CCheckBox* box : {first, second}) {
    ASSERT_TRUE(box->bCreateFieldWindow(window_->hWnd(), true, nullptr, nullptr));
    ui::RunUntilIdle();
    box->Relayout();
  }
  const auto key = [](CCheckBox* box, uint32_t code) { ui::SendMessage(box->hWnd(), kKeyDown, code, 0); };
  ASSERT_TRUE(first->bTakeFocus(CField::kReasonUser, nullptr));
  // The space bar marks option 0, and two steps to the right then reach the last option, 2.
  key(first, ui::VK_SPACE);
  key(first, ui::VK_RIGHT);
  key(first, ui::VK_RIGHT);
  ASSERT_EQ(first->focusIndex, 2);
  key(first, ui::VK_RIGHT);
  EXPECT_EQ(first->focusIndex, 2) << "right on the last option";
  EXPECT_EQ(ui::GetFocus(), first->hWnd());
  key(first, ui::VK_DOWN);
  EXPECT_EQ(ui::GetFocus(), second->hWnd()) << "down on the last option";
  // Marks option 0 of the second field, so the left and up keys that follow start from its first
  // option.
  key(second, ui::VK_SPACE);
  ASSERT_EQ(second->focusIndex, 0);
  key(second, ui::VK_LEFT);
  EXPECT_EQ(ui::GetFocus(), second->hWnd()) << "left on the first option";
  key(second, ui::VK_UP);
  EXPECT_EQ(ui::GetFocus(), first->hWnd()) << "up on the first option";
}

// Storing the remembered value is followed by event 17; a check box that
// remembers nothing stores nothing and runs nothing.
TEST_F(CheckBox, StoringItsRememberedValueRunsEvent17) {
  struct AfterExit final : IEventObserver {
    void OnEvent(uint32_t event) noexcept override { runs += event == CField::kEventAfterExit ? 1 : 0; }
    int runs = 0;
  } observer;
  Open(Three(1));
  // Takes the fixture counter's place, so counter_ sees nothing in this test.
  box_->pEventObserver = &observer;
  CMapStore store;
  pTheApplication()->SavedState().SetPersistence(&store);
  box_->SetSavedValueText(u"x, ,?");
  // The store is already in place, so the refusal comes from the remember mode being off.
  EXPECT_FALSE(box_->StoreRememberedValue());
  EXPECT_EQ(observer.runs, 0);
  box_->nRememberMode = 1;
  EXPECT_TRUE(box_->StoreRememberedValue());
  EXPECT_EQ(observer.runs, 1);
  // The value is kept under the field's state key with "|Val" added, in the same text form that
  // SetSavedValueText reads.
  EXPECT_EQ(store.values[box_->GetStateKey() + u"|Val"], u"x, ,?");
  // The store is a local object while the application object is shared, so its pointer is taken
  // out before the test ends.
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

// The restore command puts back the value that was remembered; without
// remembering it changes nothing.
TEST_F(CheckBox, TheRestoreCommandPutsTheRememberedValueBack) {
  constexpr uint32_t kCommand = 0x0111, kRestore = 31948;
  Open(Three(1));
  CMapStore store;
  pTheApplication()->SavedState().SetPersistence(&store);
  box_->nRememberMode = 1;
  box_->SetSavedValueText(u"x, ,?");
  ASSERT_TRUE(box_->StoreRememberedValue());
  // The live value is made different from the stored one; otherwise a restore that did nothing
  // would look the same as one that worked.
  box_->SetSavedValueText(u" ,x, ");
  // The store still holds the text here. With the mode off the command must leave the field alone
  // even so.
  box_->nRememberMode = 0;
  Send(kCommand, kRestore, 0);
  EXPECT_EQ(box_->GetSavedValueText(), u" ,x, ") << "nothing is remembered";
  box_->nRememberMode = 1;
  Send(kCommand, kRestore, 0);
  EXPECT_EQ(box_->GetSavedValueText(), u"x, ,?");
  pTheApplication()->SavedState().SetPersistence(nullptr);
}

// One mark per option, parted by commas: a space is unchecked, x is checked and ? is
// indeterminate. So " ,x,?" sets the three options to 2, 1 and 3, and reading gives the same text
// back.
TEST_F(CheckBox, TheSavedValueTextHoldsOneMarkPerOption) {
  Open(Three(1));
  box_->SetSavedValueText(u" ,x,?");
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kUnchecked);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kChecked);
  EXPECT_EQ(box_->pOption(2)->checkValue, COption::kIndeterminate);
  EXPECT_EQ(box_->GetSavedValueText(), u" ,x,?");
  // Options without an item of their own keep their value: 1 stays checked and 2 stays
  // indeterminate.
  box_->SetSavedValueText(u"x");
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kChecked);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kChecked) << "a single item changes only the first";
  EXPECT_EQ(box_->pOption(2)->checkValue, COption::kIndeterminate);
}

// Asks for a round trip and not for a particular text: what a lone option saves has to bring the
// same check value back.
TEST_F(CheckBox, ASingleOptionsSavedValueTextRestoresItsCheckValue) {
  CheckBoxSpec spec;
  spec.options = Captions({u"Alone"});
  Open(spec);
  for (const int32_t check : {COption::kChecked, COption::kUnchecked}) {
    box_->SetOptionValue(0, check);
    const std::u16string saved = box_->GetSavedValueText();
    // The value is switched to the opposite before the restore, so a text that is ignored makes
    // the test fail.
    box_->SetOptionValue(0, check == COption::kChecked ? COption::kUnchecked : COption::kChecked);
    box_->SetSavedValueText(saved);
    EXPECT_EQ(box_->pOption(0)->checkValue, check) << std::string(saved.begin(), saved.end());
  }
  EXPECT_TRUE(NoPendingError());
}

TEST_F(CheckBox, AThreeStateOptionsSavedValueTextRestoresEveryState) {
  CheckBoxSpec spec;
  spec.options = Captions({u"Alone"});
  spec.threeState = 1;
  // The third state is allowed on the field and on the option itself.
  spec.options[0].threeState = 1;
  Open(spec);
  for (const int32_t check : {COption::kIndeterminate, COption::kChecked, COption::kUnchecked}) {
    box_->SetOptionValue(0, check);
    const std::u16string saved = box_->GetSavedValueText();
    // This gives a state other than the saved one in each pass: checked goes to unchecked, and
    // both other states go to checked.
    box_->SetOptionValue(0, check == COption::kChecked ? COption::kUnchecked : COption::kChecked);
    box_->SetSavedValueText(saved);
    EXPECT_EQ(box_->pOption(0)->checkValue, check) << std::string(saved.begin(), saved.end());
  }
  EXPECT_TRUE(NoPendingError());
}

// Tabs part the option captions, and what follows the line break becomes the field's own caption.
// The third piece is empty, so option 2 keeps "C" while "Four" still goes to option 3: an empty
// piece holds its place.
TEST_F(CheckBox, ACaptionTextWithTabsNamesTheOptionsAndAnEmptyPieceLeavesOne) {
  CheckBoxSpec spec;
  spec.options = Captions({u"A", u"B", u"C", u"D"});
  Open(spec);
  CTypedValue text;
  text.SetString(u"One\tTwo\t\tFour\nNew title");
  box_->SetProperty5(&text);
  EXPECT_EQ(box_->pOption(0)->caption, u"One");
  EXPECT_EQ(box_->pOption(1)->caption, u"Two");
  EXPECT_EQ(box_->pOption(2)->caption, u"C");
  EXPECT_EQ(box_->pOption(3)->caption, u"Four");
  EXPECT_EQ(box_->pszCaption, u"New title");
  CTypedValue plain;
  plain.SetString(u"Only a title");
  // A text without a tab is not dealt out to the options, so option 0 keeps the caption it was
  // given above.
  box_->SetProperty5(&plain);
  EXPECT_EQ(box_->pOption(0)->caption, u"One");
}

// With three options the count stays between 1 and 2. Writing 0 gives 1 and writing 3 gives 2, but
// -1 goes to the upper end, 2, and not to 1.
TEST_F(CheckBox, TheColumnCountTakesOneToOneFewerThanTheOptions) {
  struct Row {
    int32_t written, columns;
  } rows[] = {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}};
  Open(Three());
  for (const Row& row : rows) {
    CTypedValue value;
    value.SetInt32(row.written);
    box_->SetProperty104(&value);
    CTypedValue read;
    box_->GetProperty104(&read);
    int32_t number = 0;
    read.nGetInt32(&number);
    EXPECT_EQ(number, row.columns) << row.written;
  }
  CTypedValue count;
  box_->GetProperty26(&count);
  int32_t number = 0;
  count.nGetInt32(&number);
  EXPECT_EQ(number, 3);
  // Sub-elements are asked for by an index from 0, so 3 is one past the last and gives null. Their
  // names count from 1, which is why index 1 is CHOICE[2].
  EXPECT_EQ(box_->pSubElementAt(3), nullptr);
  ILanguageObject* second = box_->pSubElementAt(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(std::u16string(second->pszGetName()), u"CHOICE[2]");
  // The element came with a reference for the caller, and the test has to give it back.
  second->nReleaseReference();
}

TEST_F(CheckBox, ItsContextMenuChecksOrUnchecksEveryOption) {
  Open(Three());
  const ui::Hmenu menu = box_->pGetAutoMenu();
  ASSERT_NE(menu, ui::Hmenu(0));
  const int32_t count = ui::MenuItemCount(menu);
  ASSERT_GE(count, 4);
  // Places are counted from the end, so entries that come earlier in the menu do not matter.
  EXPECT_EQ(ui::MenuItemText(menu, uint32_t(count - 4), ui::MF_BYPOSITION), u"Check all");
  EXPECT_EQ(ui::MenuItemText(menu, uint32_t(count - 3), ui::MF_BYPOSITION), u"Uncheck all");
  EXPECT_TRUE(ui::MenuItemState(menu, uint32_t(count - 2), ui::MF_BYPOSITION) & ui::MF_SEPARATOR);
  constexpr int32_t kRemember = 31938;
  EXPECT_EQ(ui::MenuItemId(menu, count - 1), kRemember) << "the remember-value switch comes last";
  EXPECT_FALSE(ui::MenuItemState(menu, uint32_t(count - 1), ui::MF_BYPOSITION) & ui::MF_CHECKED);
  ui::DestroyMenu(menu);
  constexpr uint32_t kCommand = 0x0111;
  Send(kCommand, kRemember, 0);
  EXPECT_NE(box_->nRememberMode, 0) << "the switch turns remembering on";
  Send(kCommand, kRemember, 0);
  EXPECT_EQ(box_->nRememberMode, 0);
  // Sets three options but counts as a single change.
  Send(kCommand, CCheckBox::kCommandCheckAll, 0);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(box_->pOption(i)->checkValue, COption::kChecked) << i;
  // The check-only command has no option number in its message; it reads this member to learn
  // which option stays checked.
  box_->checkOnlyIndex = 1;
  Send(kCommand, CCheckBox::kCommandCheckOnly, 0);
  EXPECT_EQ(box_->pOption(0)->checkValue, COption::kUnchecked);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kChecked);
  Send(kCommand, CCheckBox::kCommandUncheckAll, 0);
  EXPECT_EQ(box_->pOption(1)->checkValue, COption::kUnchecked);
  // One event for each of the three commands that changed values. The remember switch, sent twice,
  // runs none.
  EXPECT_EQ(counter_.changes, 3);
}

TEST_F(CheckBox, ItPaintsItsSquaresAndCaptionsOnTheScreen) {
  Open(Three());
  Click(0);
  // Marks the window and its children for painting; the drawing is done once the queue has been
  // emptied on the next line.
  ui::RedrawWindow(window_->hWnd(), nullptr, 0, ui::RDW_INVALIDATE | ui::RDW_ERASE | ui::RDW_ALLCHILDREN);
  ui::RunUntilIdle();
  // The process number keeps test runs going on side by side from writing to the same file.
  const std::string path = "/tmp/kp-checkbox-" + std::to_string(getpid()) + ".png";
  ASSERT_TRUE(platform::display::WriteScreenshot(path));
  auto shot = platform::display::ReadPng(path);
  // Deleted before the picture is checked, so a failed read leaves no file behind.
  unlink(path.c_str());
  ASSERT_NE(shot, nullptr);
  ui::Point origin{0, 0};
  // Option rectangles are relative to the field's client area and the picture shows the screen, so
  // this gives the offset to add to them.
  ui::ClientToScreen(box_->hWnd(), &origin);
  // Counts pixels that are exactly black; grey or blended pixels do not count.
  auto dark = [&](const ui::Rect& rect) {
    int count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y)
      for (int32_t x = rect.left; x < rect.right; ++x)
        count += shot->Read(x + origin.x, y + origin.y) == 0x000000 ? 1 : 0;
    return count;
  };
  const ui::Rect checked = box_->pOption(0)->squareRect, unchecked = box_->pOption(1)->squareRect;
  // Two pixels are cut off on each side to leave the frame out, so dark pixels found inside belong
  // to the check mark.
  const ui::Rect inside0{checked.left + 2, checked.top + 2, checked.right - 2, checked.bottom - 2};
  const ui::Rect inside1{unchecked.left + 2, unchecked.top + 2, unchecked.right - 2, unchecked.bottom - 2};
  EXPECT_GT(dark(inside0), 3) << "the check mark inside the checked square";
  EXPECT_EQ(dark(inside1), 0) << "an empty unchecked square";
  // The whole square less its inside leaves the border, which is the frame even though this square
  // is checked.
  EXPECT_GT(dark(checked) - dark(inside0), 20) << "the square's frame";
  EXPECT_GT(dark(box_->pOption(2)->captionRect), 10) << "the caption's text";
}

// The private messages about an option numbered from 1: its enabled and
// shown tests and its value, out-of-range numbers on both sides.
TEST_F(CheckBox, ThePrivateMessagesAnswerAboutAnOptionNumberedFromOne) {
  // One option for each case, in the order of their numbers: 1 checked, 2 greyed, 3 excluded, 4
  // hidden. Numbers 0 and 5 lie just outside.
  CheckBoxSpec spec;
  spec.options = Captions({u"Checked", u"Greyed", u"Excluded", u"Hidden"});
  spec.options[1].state = COption::kGreyed;
  spec.options[2].state = COption::kExcluded;
  spec.options[3].visible = 0;
  Open(spec);
  box_->pOption(0)->checkValue = COption::kChecked;
  constexpr uint32_t kEnabled = CItemFieldHandler::kMsgItemEnabled, kShown = CItemFieldHandler::kMsgItemShown,
                     kValue = CItemFieldHandler::kMsgItemValue;
  struct Row {
    uint32_t message, item;
    int32_t answer;
  };
  // The two tests are independent: greyed option 2 is shown but not enabled, hidden option 4 is
  // enabled but not shown. A number out of range counts as enabled, not shown and of value 0.
  const Row rows[] = {
      {kEnabled, 0, 1}, {kEnabled, 1, 1}, {kEnabled, 2, 0}, {kEnabled, 4, 1}, {kEnabled, 5, 1},
      {kShown, 0, 0},   {kShown, 1, 1},   {kShown, 2, 1},   {kShown, 3, 0},   {kShown, 4, 0},
      {kShown, 5, 0},   {kValue, 0, 0},   {kValue, 1, 1},   {kValue, 2, 0},   {kValue, 5, 0},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Send(row.message, row.item, 0), row.answer) << row.message << " for option " << row.item;
  box_->SetThreeState(true);
  box_->pOption(1)->checkValue = COption::kIndeterminate;
  EXPECT_EQ(Send(kValue, 2, 0), 255) << "an indeterminate option's number";
  // The check value is still checked here, so the null mark goes before it in the answer.
  box_->pOption(0)->valueIsNull = 1;
  EXPECT_EQ(Send(kValue, 1, 0), 0) << "a null value";
}

}  // namespace
}  // namespace optionstest
