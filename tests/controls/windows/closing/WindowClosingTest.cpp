// Closing a window by Alt+F4 or by its close message: the window's closing
// code runs once per close and keeps the window open when it gives the
// focus to one of its fields; the destruction; the windows a child window
// disables while it is open.
#include <gtest/gtest.h>

#include <thread>

#include "controls/objectmodel/focus/FocusChange.h"
#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "controls/windows/closing/Modality.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// The window's closing code: counted, and refusing the close the way the
// program does, by giving the focus to a field, while `refuse` holds.
struct ClosingCode final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    if (event == CWindow::kEventValidation) {
      ++validations;
      if (refuseValidation) RequestFocus(refuseValidation, 1);
    }
    if (event != CWindow::kEventClosing) return;
    ++runs;
    if (refuse) RequestFocus(refuse, 1);
    if (returned && context && context->receiver) context->receiver->SetInt32(returned);
  }
  int runs = 0, validations = 0, returned = 0;
  FakeContext* context = nullptr;  // whose receiver takes the value the code returns
  CField* refuse = nullptr;
  CField* refuseValidation = nullptr;
};

class WindowClosing : public FormWindowTest {
 protected:
  void TearDown() override {
    if (window_) window_->pEventObserver = nullptr;
    FocusRequest left;
    TakePendingFocusRequest(&left);
    FormWindowTest::TearDown();
  }
  // The window's code runs through the stand-in execution context.
  void OpenedWithCode() {
    Opened();
    window_->pCodeContext = &context;
    window_->pEventObserver = &code;
  }
  bool bOpen() { return window_->hWnd() && ui::IsWindow(window_->hWnd()); }
  void Close() {
    ui::SendMessage(window_->hWnd(), ui::WM_CLOSE, CWindowEventHandler::kCloseMark, 0);
    ui::RunUntilIdle();
  }
  ClosingCode code;
};

TEST_F(WindowClosing, ClosingCodeThatGivesTheFocusToAFieldKeepsTheWindowOpenUntilItNoLongerDoes) {
  OpenedWithCode();
  code.refuse = Field(u"EDT_Second");
  Focus(u"EDT_First");
  PressWithAlt(0x73);
  EXPECT_TRUE(bOpen());
  EXPECT_EQ(code.runs, 1);
  EXPECT_EQ(window_->bClosing, 0u) << "a refused close leaves the window as it was";
  Close();
  EXPECT_TRUE(bOpen());
  EXPECT_EQ(code.runs, 2) << "a second close runs the closing code again";
  code.refuse = nullptr;
  Close();
  EXPECT_FALSE(bOpen());
  EXPECT_EQ(code.runs, 3);
}

TEST_F(WindowClosing, AValueTheClosingCodeReturnsBecomesTheWindowsReturnValue) {
  OpenedWithCode();
  code.context = &context;
  code.returned = 7;
  window_->nAddReference();
  Close();
  EXPECT_FALSE(bOpen());
  int32_t returned = 0;
  EXPECT_EQ(window_->vReturnValue.nGetInt32(&returned), 0);
  EXPECT_EQ(returned, 7);
  EXPECT_EQ(context.receiver, nullptr) << "the context forgets the receiver after the closing code";
  window_->nReleaseReference();
}

TEST_F(WindowClosing, AFocusRequestForAnotherWindowDoesNotKeepThisOneOpen) {
  OpenedWithCode();
  code.refuse = window_;
  Close();
  EXPECT_FALSE(bOpen()) << "only a field of the window keeps it open";
  EXPECT_EQ(code.runs, 1);
}

// A window closes only when every open child window agrees: a child's
// refusal keeps both open; a child already closing is not asked.
TEST_F(WindowClosing, AChildWindowsRefusalKeepsItsParentOpen) {
  OpenedWithCode();
  CWindow* child = Loaded(FormWindow());
  child->pParentWindow = window_;
  ASSERT_TRUE(Open(child, false));
  ClosingCode childCode;
  child->pCodeContext = &context;
  child->pEventObserver = &childCode;
  childCode.refuse = child->pFindField(u"EDT_Second");
  Close();
  EXPECT_TRUE(bOpen());
  EXPECT_EQ(childCode.runs, 1) << "the child was asked";
  EXPECT_EQ(code.runs, 0) << "the parent's closing code does not run after a refusal";
  child->bClosing = 1;
  Close();
  EXPECT_EQ(childCode.runs, 1) << "a child already closing is not asked";
  EXPECT_EQ(code.runs, 1);
  EXPECT_FALSE(bOpen());
  child->pEventObserver = nullptr;
  child->pCodeContext = nullptr;
}

TEST_F(WindowClosing, TheProgramsCloseOnTheWindowsThreadClosesAtOnce) {
  OpenedWithCode();
  window_->Close();
  EXPECT_FALSE(bOpen());
  EXPECT_EQ(code.runs, 1);
  EXPECT_EQ(code.validations, 0) << "not the user's close request";
}

TEST_F(WindowClosing, TheProgramsCloseFromAnotherThreadIsPostedToTheWindowsOwn) {
  OpenedWithCode();
  std::thread([this] { window_->Close(); }).join();
  EXPECT_TRUE(bOpen());
  ui::RunUntilIdle();
  EXPECT_FALSE(bOpen());
  EXPECT_EQ(code.runs, 1);
  EXPECT_EQ(code.validations, 0);
}

TEST_F(WindowClosing, AWindowWithoutCodeClosesWithoutClosingCode) {
  OpenedWithCode();
  code.refuse = Field(u"EDT_Second");
  window_->pCodeContext = nullptr;
  Close();
  EXPECT_FALSE(bOpen());
  EXPECT_EQ(code.runs, 0);
}

// The OK command (command 1 without a notification code on a window of
// no handheld mode): the validation event, then the validation button.
TEST_F(WindowClosing, TheOkCommandPressesTheValidationButtonElseClosesTheWindow) {
  OpenedWithCode();
  auto* ok = dynamic_cast<CButton*>(Field(u"BTN_OK"));
  ok->nButtonKind = CButton::kValidationButton;
  ui::SendMessage(window_->hWnd(), ui::WM_COMMAND, 1, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(log, (std::vector<std::u16string>{u"click BTN_OK"}));
  EXPECT_EQ(code.validations, 1);
  EXPECT_TRUE(bOpen());
  ui::SendMessage(window_->hWnd(), ui::WM_COMMAND, 1 | 1u << 16, 0);
  EXPECT_EQ(code.validations, 1) << "with a notification code it is a menu command";
  ok->nButtonKind = 0;
  ui::SendMessage(window_->hWnd(), ui::WM_COMMAND, 1, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(code.validations, 2);
  EXPECT_EQ(code.runs, 1) << "the close runs the closing code";
  EXPECT_FALSE(bOpen());
}

TEST_F(WindowClosing, AValidationEventThatGivesAFieldTheFocusStopsTheOkCommand) {
  OpenedWithCode();
  code.refuseValidation = Field(u"EDT_Second");
  ui::SendMessage(window_->hWnd(), ui::WM_COMMAND, 1, 0);
  ui::RunUntilIdle();
  EXPECT_EQ(code.validations, 1);
  EXPECT_EQ(code.runs, 0);
  EXPECT_TRUE(bOpen());
}

}  // namespace

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

using WindowDestroy = FormWindowTest;

TEST_F(WindowDestroy, AChildHandsARequestWaitingInItsQueueOnToItsParent) {
  CWindow* parent = Loaded(FormWindow());
  ASSERT_TRUE(Open(parent, false));
  CWindow* child = Loaded(FormWindow());
  child->pParentWindow = parent;
  ASSERT_TRUE(Open(child, false));
  ASSERT_EQ(ui::ParentOf(child->hWnd()), parent->hWnd());
  ui::PostMessage(child->hWnd(), CWindow::kMsgHandOnToParent, 7, 8);
  child->DestroyOwnWindow();
  ui::Message handed{};
  ASSERT_TRUE(ui::PeekMessage(&handed, parent->hWnd(), CWindow::kMsgHandOnToParent, CWindow::kMsgHandOnToParent,
                              ui::PM_REMOVE));
  EXPECT_EQ(handed.wParam, 7u);
  EXPECT_EQ(handed.lParam, 8);
}

TEST_F(WindowDestroy, TheCountdownTimerStopsWithTheWindow) {
  Opened();
  window_->pszCountdownButton = u"BTN_OK";
  window_->nCountdownDelay = 5000;
  window_->StartCountdown();
  ASSERT_NE(window_->idCountdownTimer, 0u);
  window_->DestroyOwnWindow();
  EXPECT_EQ(window_->idCountdownTimer, 0u);
}

}  // namespace

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// A parent window, a popup it owns, and the windows opened from it.
class WindowModality : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    parent = Loaded(FormWindow());
    ASSERT_TRUE(Open(parent, false));
    popup = From(parent, false);
  }
  CWindow* From(CWindow* opener, bool child) {
    CWindow* window = Loaded(FormWindow());
    window->pParentWindow = opener;
    window->bOpenedAsChild = child ? 1 : 0;
    EXPECT_TRUE(Open(window, false));
    return window;
  }
  static bool bEnabled(CWindow* window) { return ui::IsWindowEnabled(window->hWnd()); }
  static void Close(CWindow* window) {
    ui::SendMessage(window->hWnd(), ui::WM_CLOSE, CWindowEventHandler::kCloseMark, 0);
    ui::RunUntilIdle();
  }
  CWindow* parent = nullptr;
  CWindow* popup = nullptr;
};

TEST_F(WindowModality, AChildWindowDisablesItsParentAndThePopupsItOwnsUntilItCloses) {
  CWindow* child = From(parent, true);
  EXPECT_FALSE(bEnabled(parent));
  EXPECT_FALSE(bEnabled(popup));
  EXPECT_TRUE(bEnabled(child));
  Close(child);
  EXPECT_TRUE(bEnabled(parent));
  EXPECT_TRUE(bEnabled(popup));
}

TEST_F(WindowModality, AWindowNotOpenedAsChildOrInAHandheldModeDisablesNothing) {
  From(parent, false);
  EXPECT_TRUE(bEnabled(parent));
  CWindow* handheld = Loaded(FormWindow());
  handheld->pParentWindow = parent;
  handheld->bOpenedAsChild = 1;
  handheld->nHandheldMode = 2;
  ASSERT_TRUE(handheld->CreateSystemWindow(false));
  EXPECT_TRUE(bEnabled(parent));
  EXPECT_TRUE(handheld->DisabledWindows.empty());
}

TEST_F(WindowModality, AWindowDisabledBeforeTheChildOpenedStaysDisabledAfterIt) {
  ui::EnableWindow(popup->hWnd(), false);
  CWindow* child = From(parent, true);
  Close(child);
  EXPECT_TRUE(bEnabled(parent));
  EXPECT_FALSE(bEnabled(popup)) << "the child did not disable it, so it does not enable it";
}

TEST_F(WindowModality, PopupOwnershipFollowsThePopupChainUpToTheOwner) {
  CWindow* second = From(popup, false);
  struct Row {
    ui::Hwnd window, owner;
    bool owned;
  } rows[] = {{popup->hWnd(), parent->hWnd(), true},   {second->hWnd(), parent->hWnd(), true},
              {parent->hWnd(), popup->hWnd(), false},  {parent->hWnd(), parent->hWnd(), false},
              {0, parent->hWnd(), false},              {second->hWnd(), popup->hWnd(), true}};
  for (const Row& row : rows) EXPECT_EQ(bIsPopupOwnedBy(row.window, row.owner), row.owned) << row.window;
}

TEST_F(WindowModality, EveryAncestorCountsTheChildWindowsOpenBelowIt) {
  CWindow* child = From(parent, true);
  CWindow* grandchild = From(child, true);
  From(grandchild, false);
  EXPECT_EQ(parent->nOpenDescendants, 2);
  EXPECT_EQ(child->nOpenDescendants, 1);
  EXPECT_EQ(grandchild->nOpenDescendants, 0) << "a window not opened as a child is not counted";
  EXPECT_EQ(popup->nOpenDescendants, 0);
  Close(grandchild);
  EXPECT_EQ(parent->nOpenDescendants, 1);
  EXPECT_EQ(child->nOpenDescendants, 0);
  Close(child);
  EXPECT_EQ(parent->nOpenDescendants, 0);
}

// The parent is enabled unless its count is above what its child windows
// count below them: a child window of its own is open.
TEST_F(WindowModality, UpdatingTheEnablingWaitsForTheChildWindowsOfItsOwn) {
  CWindow* child = From(parent, true);
  struct Row {
    int32_t own, belowChild;
    bool enabled;
  } rows[] = {{0, 0, true}, {1, 0, false}, {2, 1, false}, {1, 1, true}, {0, 3, true}};
  for (const Row& row : rows) {
    ui::EnableWindow(parent->hWnd(), false);
    parent->nOpenDescendants = row.own;
    child->nOpenDescendants = row.belowChild;
    parent->UpdateEnabled();
    EXPECT_EQ(bEnabled(parent), row.enabled) << row.own << " " << row.belowChild;
  }
  parent->nOpenDescendants = 1;
  child->nOpenDescendants = 0;
}

TEST_F(WindowModality, AnotherThreadDisablesAWindowThroughItsOwnThread) {
  const ui::Hwnd window = parent->hWnd();
  std::thread other([window] { EnableWindowAnyThread(window, false); });
  other.join();
  EXPECT_TRUE(bEnabled(parent)) << "only the window's thread changes it";
  ui::RunUntilIdle();
  EXPECT_FALSE(bEnabled(parent));
}

}  // namespace
