// A closing window and its parent: the parent's child-closing event runs
// once per close, and the parent becomes the active window again.
#include <gtest/gtest.h>

#include "controls/standard/windowhandler/WindowEventHandler.h"
#include "tests/controls/windows/FormWindowFixture.h"

namespace {

using namespace windowfixtures;
namespace ui = platform::ui;

// The parent's code: counts its child-closing events; while `closeInside`
// is set, its event closes that other window as well.
struct ParentCode final : IEventObserver {
  void OnEvent(uint32_t event) noexcept override {
    if (event != CWindow::kEventChildClosing) return;
    ++runs;
    if (CWindow* other = closeInside) {
      closeInside = nullptr;
      ui::SendMessage(other->hWnd(), ui::WM_CLOSE, CWindowEventHandler::kCloseMark, 0);
    }
  }
  int runs = 0;
  CWindow* closeInside = nullptr;
};

class ParentNotice : public FormWindowTest {
 protected:
  void SetUp() override {
    FormWindowTest::SetUp();
    parent = Coded(Loaded(FormWindow()));
    ASSERT_TRUE(Open(parent, false));
    parent->pEventObserver = &code;
  }
  void TearDown() override {
    if (parent) parent->pEventObserver = nullptr;
    FormWindowTest::TearDown();
  }
  CWindow* Coded(CWindow* window) {
    window->pCodeContext = &context;
    return window;
  }
  CWindow* From(CWindow* opener, bool child = false) {
    CWindow* window = Coded(Loaded(FormWindow()));
    window->pParentWindow = opener;
    window->bOpenedAsChild = child ? 1 : 0;
    EXPECT_TRUE(Open(window, false));
    return window;
  }
  static void Close(CWindow* window) {
    ui::SendMessage(window->hWnd(), ui::WM_CLOSE, CWindowEventHandler::kCloseMark, 0);
    ui::RunUntilIdle();
  }
  ParentCode code;
  CWindow* parent = nullptr;
};

TEST_F(ParentNotice, TheParentRunsItsChildClosingEventOnceForAClosingWindow) {
  CWindow* window = From(parent);
  Close(window);
  EXPECT_FALSE(window->hWnd());
  EXPECT_EQ(code.runs, 1);
}

TEST_F(ParentNotice, NoChildClosingEventWhereTheWindowOrTheParentDoesNotTakeOne) {
  struct Row {
    const char* what;
    bool child, notifies, parentCoded;
  } rows[] = {{"opened as a child", true, true, true},
              {"not notifying", false, false, true},
              {"parent without code", false, true, false}};
  for (const Row& row : rows) {
    parent->pCodeContext = row.parentCoded ? &context : nullptr;
    CWindow* window = From(parent, row.child);
    window->bNotifiesParent = row.notifies ? 1 : 0;
    Close(window);
    EXPECT_FALSE(window->hWnd()) << row.what;
    EXPECT_EQ(code.runs, 0) << row.what;
  }
}

TEST_F(ParentNotice, AWindowClosedWhileTheParentRunsTheEventForAnotherClosesWithoutIt) {
  CWindow* first = From(parent);
  CWindow* second = From(parent);
  code.closeInside = second;
  Close(first);
  EXPECT_FALSE(first->hWnd());
  EXPECT_FALSE(second->hWnd()) << "the inner close is not refused";
  EXPECT_EQ(code.runs, 1);
}

TEST_F(ParentNotice, AParentObjectWhoseSystemWindowIsGoneIsNotReached) {
  CWindow* window = From(parent);
  CWindow* stranger = Coded(Loaded(FormWindow()));
  ASSERT_TRUE(Open(stranger, false));
  stranger->pEventObserver = &code;
  window->pParentWindow = stranger;  // not the owner of its system window
  Close(window);
  stranger->pEventObserver = nullptr;
  EXPECT_FALSE(window->hWnd());
  EXPECT_EQ(code.runs, 0);
}

TEST_F(ParentNotice, AnEnabledChildIsOneOpenedFromTheWindow) {
  EXPECT_FALSE(parent->bHasEnabledChild());
  CWindow* window = From(parent);
  CWindow* grandchild = From(window);
  EXPECT_TRUE(parent->bHasEnabledChild());
  ui::EnableWindow(window->hWnd(), false);
  EXPECT_FALSE(parent->bHasEnabledChild()) << "a disabled child does not count";
  EXPECT_TRUE(window->bHasEnabledChild());
  EXPECT_FALSE(grandchild->bHasEnabledChild());
}

TEST_F(ParentNotice, TheActiveWindowThatClosesActivatesItsParent) {
  CWindow* window = From(parent);
  ui::SetActiveWindow(window->hWnd());
  Close(window);
  EXPECT_EQ(ui::GetActiveWindow(), parent->hWnd());
}

TEST_F(ParentNotice, AWindowClosingAboveAModalParentIsParkedOutOfSightAndTheParentActivated) {
  CWindow* window = From(parent);
  ui::SetActiveWindow(window->hWnd());
  parent->bRunsModally = 1;
  window->nAddReference();
  Close(window);
  parent->bRunsModally = 0;
  EXPECT_EQ(window->nX, CWindow::kParkedAt);
  EXPECT_EQ(window->nY, CWindow::kParkedAt);
  EXPECT_EQ(ui::GetActiveWindow(), parent->hWnd());
  window->nReleaseReference();
}

TEST_F(ParentNotice, ADisabledParentGetsNoActivationBack) {
  CWindow* window = From(parent);
  ui::SetActiveWindow(window->hWnd());
  parent->bRunsModally = 1;
  ui::EnableWindow(parent->hWnd(), false);
  window->nAddReference();
  Close(window);
  parent->bRunsModally = 0;
  ui::EnableWindow(parent->hWnd(), true);
  EXPECT_NE(window->nX, CWindow::kParkedAt);
  window->nReleaseReference();
}

}  // namespace
