// A window the user activates becomes the application's current window:
// the window current before runs its focus-lost event, the activated one
// its focus-gained event, and its field gets the keyboard focus back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/objectmodel/application/Application.h"
#include "controls/windows/boxes/BoxState.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Shell.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// The focus events of two windows, in order.
struct FocusLog final : IEventObserver {
  FocusLog(std::vector<std::u16string>* log, std::u16string name) : log(log), name(std::move(name)) {}
  void OnEvent(uint32_t event) noexcept override {
    if (event == kEventFocusGained) log->push_back(u"gained " + name);
    if (event == kEventFocusLost) log->push_back(u"lost " + name);
  }
  std::vector<std::u16string>* log;
  std::u16string name;
};

class WindowActivation : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    first = OpenedWithCode(&firstLog);
    second = OpenedWithCode(&secondLog);
    ui::SetActiveWindow(first->hWnd());
    ui::RunUntilIdle();
    events.clear();
  }
  void TearDown() override {
    for (CWindow* window : {first, second})
      if (window) window->pEventObserver = nullptr;
    FormWindowTest::TearDown();
  }
  CWindow* OpenedWithCode(FocusLog* log) {
    CWindow* window = Loaded(FormWindow());
    EXPECT_TRUE(Open(window, false));
    window->pCodeContext = &context;
    window->pEventObserver = log;
    return window;
  }
  static CWindow* Current() { return dynamic_cast<CWindow*>(pTheApplication()->pCurrentWindow()); }
  void Activate(CWindow* window) {
    ui::SetActiveWindow(window->hWnd());
    ui::RunUntilIdle();
  }
  std::vector<std::u16string> events;
  FocusLog firstLog{&events, u"first"}, secondLog{&events, u"second"};
  CWindow* first = nullptr;
  CWindow* second = nullptr;
};

TEST_F(WindowActivation, TheActivatedWindowBecomesCurrentAfterTheOtherLosesTheFocus) {
  ASSERT_EQ(Current(), first);
  Activate(second);
  EXPECT_EQ(Current(), second);
  EXPECT_EQ(events, (std::vector<std::u16string>{u"lost first", u"gained second"}));
  events.clear();
  Activate(second);
  EXPECT_TRUE(events.empty()) << "the current window stays as it is";
  Activate(first);
  EXPECT_EQ(Current(), first);
  EXPECT_EQ(events, (std::vector<std::u16string>{u"lost second", u"gained first"}));
}

TEST_F(WindowActivation, TheFieldThatHadTheFocusGetsItBack) {
  second->pCurrentField = second->pFindField(u"EDT_Third");
  Activate(second);
  EXPECT_EQ(second->pKeyFocusField(), second->pFindField(u"EDT_Third"));
}

TEST_F(WindowActivation, TheFieldThatTookTheFocusGetsItBackWhenTheWindowIsActivatedAgain) {
  Activate(second);
  CField* third = second->pFindField(u"EDT_Third");
  ASSERT_TRUE(third->bTakeFocus(CField::kReasonUser, nullptr));
  EXPECT_EQ(second->pCurrentField, third) << "the window notes the field that took the focus";
  Activate(first);
  EXPECT_NE(second->pKeyFocusField(), third);
  Activate(second);
  EXPECT_EQ(second->pKeyFocusField(), third);
}

TEST_F(WindowActivation, AModalWindowWithoutALiveCurrentFieldGivesTheFocusToItsFirstField) {
  CField* initial = second->pCurrentField;
  ASSERT_NE(initial, nullptr) << "the opening focused the first field";
  CField* foreign = first->pFindField(u"EDT_Third");
  second->pCurrentField = foreign;
  EXPECT_EQ(second->pGetCurrentField(), nullptr) << "a field of another window is no current field";
  second->bRunsModally = 1;
  Activate(second);
  second->bRunsModally = 0;
  EXPECT_EQ(second->pKeyFocusField(), initial);
  EXPECT_NE(first->pKeyFocusField(), foreign);
}

TEST_F(WindowActivation, AClosingWindowLosesTheCurrentRoleWithoutItsEvent) {
  Activate(second);
  events.clear();
  second->bClosing = 1;
  Activate(first);
  second->bClosing = 0;
  EXPECT_EQ(Current(), first);
  EXPECT_EQ(events, (std::vector<std::u16string>{u"gained first"}));
}

// A window activated before its opening ends becomes current without the
// focus events: the opening runs them itself once the window is open.
TEST_F(WindowActivation, AWindowStillOpeningIsMadeCurrentWithoutTheFocusEvents) {
  CWindow* opening = Loaded(FormWindow());
  ASSERT_TRUE(opening->CreateSystemWindow(false));
  Activate(opening);
  EXPECT_EQ(Current(), opening);
  EXPECT_TRUE(opening->bMakeCurrent());
  EXPECT_TRUE(events.empty());
  opening->DestroyOwnWindow();
  EXPECT_EQ(Current(), nullptr) << "the window that goes is current no more";
}

TEST_F(WindowActivation, AWindowShownByItsOpeningIsCurrentOnceOpenWithOneFocusEventEach) {
  FocusLog thirdLog{&events, u"third"};
  CWindow* third = Loaded(FormWindow());
  third->pCodeContext = &context;
  third->pEventObserver = &thirdLog;
  ASSERT_TRUE(Open(third, false));
  ui::RunUntilIdle();
  EXPECT_EQ(Current(), third);
  EXPECT_EQ(events, (std::vector<std::u16string>{u"lost first", u"gained third"}));
  Activate(first);
  EXPECT_EQ(Current(), first);
  third->pEventObserver = nullptr;
}

TEST_F(WindowActivation, AHandheldWindowMadeCurrentShowsItsTitleOnTheNavigationBar) {
  struct Row {
    int32_t mode;
    uint32_t titleBar;
    bool boxInProgress;
    std::u16string shown;
  } rows[] = {{1, 1, false, u"Orders"}, {0, 1, false, u""}, {1, 0, false, u""}, {1, 1, true, u""}};
  for (const Row& row : rows) {
    ui::SetNavigationBarText(0, u"");
    second->SetTitle(u"Orders");
    second->nHandheldMode = row.mode;
    second->bTitleBar = row.titleBar;
    TheBoxState().boxInProgress = row.boxInProgress;
    pTheApplication()->SetCurrentWindow(first);
    second->bMakeCurrent();
    TheBoxState().boxInProgress = false;
    EXPECT_EQ(ui::NavigationBarText(), row.shown) << row.mode << row.titleBar << row.boxInProgress;
  }
  second->nHandheldMode = 0;
}

// A window that hides itself has the windows of its thread repainted at
// once, unless its own flag hides it.
TEST_F(WindowActivation, AWindowHiddenByTheSystemHasTheOthersRepaintedAtOnce) {
  for (uint32_t ownFlag : {0u, 1u}) {
    ui::ShowWindow(second->hWnd(), ui::SW_SHOW);
    ui::RunUntilIdle();
    ui::InvalidateRect(first->hWnd(), nullptr, false);
    second->bVisible = ownFlag ? 0 : 1;
    ui::ShowWindow(second->hWnd(), ui::SW_HIDE);
    ui::Rect pending{};
    EXPECT_EQ(ui::UpdateRect(first->hWnd(), &pending, false), ownFlag != 0) << ownFlag;
    ui::RunUntilIdle();
  }
  second->bVisible = 1;
}

}  // namespace
