// A window's own timed close and the count of a timed box: a box window
// that starts or stops its own countdown ends the box's count, puts the
// box target's caption back and hands the running role to the box before.
#include <gtest/gtest.h>

#include "controls/objectmodel/application/Application.h"
#include "controls/standard/button/Button.h"
#include "controls/windows/boxes/BoxCountdown.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

class WindowCountdown : public FormWindowTest {
 protected:
  void TearDown() override {
    StopBoxCountdown(outer);
    FormWindowTest::TearDown();
  }
  CWindow* OpenedAs(const char16_t* name) {
    fixture::WindowSpec spec = FormWindow();
    spec.base.name = name;
    window_ = Loaded(spec);
    EXPECT_TRUE(Open(window_, false));
    window_->pszCountdownButton = u"BTN_OK";
    window_->nCountdownDelay = 3000;
    return window_;
  }
  CButton* Ok() { return dynamic_cast<CButton*>(window_->pFindField(u"BTN_OK")); }
  BoxCountdown outer;
};

TEST_F(WindowCountdown, StartingTheCountdownOfABoxWindowEndsTheBoxCount) {
  struct Row {
    const char16_t* name;
    bool ends;
  } rows[] = {{u"KelvaraDialogBox", true}, {u"kelvaramessagebox", true}, {u"KelvaraQuestionDefaut", true},
              {u"KelvaraDialogBo", false}, {u"WIN_Form", false}};
  for (const Row& row : rows) {
    StartBoxCountdown(outer, 3000, 0x40);
    CWindow* window = OpenedAs(row.name);
    window->StartCountdown();
    EXPECT_EQ(pRunningCountdown() == nullptr, row.ends) << std::string(row.name, row.name + 3);
    EXPECT_NE(window->idCountdownTimer, 0u) << "the window counts on";
    StopBoxCountdown(outer);
    window->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

TEST_F(WindowCountdown, AKeyInABoxWindowPutsTheBoxTargetsCaptionBackAndTheBoxBeforeRunsAgain) {
  CWindow* window = OpenedAs(u"KelvaraDialogBox");
  CButton* ok = Ok();
  ASSERT_NE(ok, nullptr);
  StartBoxCountdown(outer, 5000, 0x40);
  BoxCountdown inner;
  StartBoxCountdown(inner, 3000, 0);
  inner.target = ok->hWnd();  // the box's default button, found
  inner.firstTick = 0;
  ReadTargetCaption(inner);
  const std::u16string own = ok->pszCaption;
  BoxCountdownTick(inner);
  EXPECT_EQ(ok->pszCaption, own + u" (3 s)") << "the box count shows on the field's own caption";
  Focus(u"EDT_First");
  Press('X');
  EXPECT_EQ(ok->pszCaption, own);
  EXPECT_EQ(inner.timer, 0u);
  EXPECT_EQ(pRunningCountdown(), &outer);
  EXPECT_EQ(StopBoxCountdown(inner), 0) << "nothing was pressed";
}

TEST_F(WindowCountdown, TheCountdownShowsTheWholeDelayAtOnceAndAKeyPutsTheCaptionBack) {
  platform::TestClock clock{0x01D0000000000000ull, 0};
  platform::ScopedClock scoped{clock};
  CWindow* window = OpenedAs(u"WIN_Form");
  const std::u16string own = Ok()->pszCaption;
  window->StartCountdown();
  EXPECT_EQ(window->idCountdownTimer, CWindow::kCountdownTimer);
  EXPECT_EQ(Ok()->pszCaption, own + u" (3)");
  ui::AdvanceClock(clock, 1500);
  ui::RunUntilIdle();
  EXPECT_EQ(Ok()->pszCaption, own + u" (1)") << "the seconds left are rounded down";
  window->StartCountdown();
  EXPECT_EQ(Ok()->pszCaption, own + u" (3)") << "a restart counts from the whole delay again";
  window->StopCountdown();
  EXPECT_EQ(Ok()->pszCaption, own);
  EXPECT_EQ(window->idCountdownTimer, 0u);
  ui::AdvanceClock(clock, 5000);
  ui::RunUntilIdle();
  EXPECT_TRUE(log.empty()) << "a stopped countdown presses nothing";
}

TEST_F(WindowCountdown, TheFocusMovingToAnotherFieldStopsTheCountdown) {
  CWindow* window = OpenedAs(u"WIN_Form");
  const std::u16string own = Ok()->pszCaption;
  window->StartCountdown();
  ASSERT_EQ(window->idCountdownTimer, CWindow::kCountdownTimer);
  ASSERT_TRUE(window->pFindField(u"EDT_Second")->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(window->idCountdownTimer, 0u);
  EXPECT_EQ(Ok()->pszCaption, own) << "the button's own caption is back";
  EXPECT_EQ(window->pCurrentField, window->pFindField(u"EDT_Second"));
}

TEST_F(WindowCountdown, ATimedBoxCountsOnTheProjectsBoxWindowsTheMessageBoxOnlyWhenTheProjectUsesIt) {
  struct Row {
    const char16_t* name;
    bool usesBoxWindows, counts;
  } rows[] = {{u"KelvaraDialogBox", false, true},    {u"kelvaraquestiondefaut", false, true},
              {u"KelvaraMessageBox", false, false},  {u"KelvaraMessageBox", true, true},
              {u"kelvaradialogbox", true, true},     {u"KelvaraDialogBoxes", true, false},
              {u"WIN_Form", false, false}};
  for (const Row& row : rows) {
    pTheApplication()->bUsesBoxWindows = row.usesBoxWindows;
    CWindow* window = OpenedAs(row.name);
    window->pDefaultButton = Ok();
    ui::SetActiveWindow(window->hWnd());
    EXPECT_EQ(hFindBoxTarget() == Ok()->hWnd() && Ok()->hWnd(), row.counts) << std::string(row.name, row.name + 3);
    window->pDefaultButton = nullptr;
    EXPECT_EQ(hFindBoxTarget(), ui::Hwnd(0)) << "no default push button, no target";
    window->DestroyOwnWindow();
    ui::RunUntilIdle();
  }
}

TEST_F(WindowCountdown, ATimedBoxShowsTheCountOnTheDialogBoxWindowsDefaultButtonAndPressesItAtZero) {
  CWindow* window = OpenedAs(u"KelvaraDialogBox");
  window->pDefaultButton = Ok();
  ui::SetActiveWindow(window->hWnd());
  EventLog okLog(&log, u"BTN_OK");
  Ok()->pEventObserver = &okLog;
  const std::u16string own = Ok()->pszCaption;
  StartBoxCountdown(outer, 1999, 0x40);
  BoxCountdownTick(outer);
  EXPECT_EQ(Ok()->pszCaption, own + u" (1 s)") << "the milliseconds beyond the whole seconds are dropped";
  EXPECT_TRUE(log.empty());
  BoxCountdownTick(outer);
  EXPECT_EQ(Ok()->pszCaption, own + u" (0 s)");
  ui::RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::u16string>{u"enter BTN_OK", u"click BTN_OK"})) << "pressed as by the stylus";
  EXPECT_EQ(StopBoxCountdown(outer), 0) << "a field's button answers by its own click";
  Ok()->pEventObserver = nullptr;
}

}  // namespace
