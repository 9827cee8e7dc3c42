// The application's window questions that need the windows' handles: the
// window of the user-interface thread and the update of visible windows.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <thread>

#include "controls/objectmodel/application/Application.h"
#include "controls/objectmodel/application/ApplicationCompanion.h"
#include "controls/objectmodel/application/WindowPart.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Testing.h"
#include "platform/ui/Window.h"

namespace {

using namespace platform::ui;

// Joins a language object with a window part. It does not own its handle, which may be 0 or belong
// to a window already destroyed.
class CTestWindow final : public CLanguageObject, public IWindowPart {
 public:
  explicit CTestWindow(Hwnd handle) : handle(handle) {}
  uint32_t nGetControlType() noexcept override { return 1; }
  Hwnd hGetWindowHandle() noexcept override { return handle; }
  // This flag is independent of the window's visible style, so a window can be visible to the
  // system and still report itself hidden.
  bool bIsHiddenByOwnFlag() noexcept override { return hidden; }
  Hwnd handle;
  bool hidden = false;
};

class WindowQueriesTest : public ::testing::Test {
 protected:
  // Each window leaves the application's list before its handle and object go, so the list never
  // points to a freed object. Pending messages are handled while the application still exists.
  ~WindowQueriesTest() override {
    for (CTestWindow* window : windows_) {
      application->RemoveWindow(window);
      // A test may have listed the handle 0 or a window that is already destroyed, so only a live
      // handle is destroyed here.
      if (IsWindow(window->handle)) DestroyWindow(window->handle);
      window->nReleaseReference();
    }
    RunUntilIdle();
    application->nReleaseReference();
  }
  // Passes the creation reference to the fixture, which gives it back in its destructor. The
  // windows stand in the order of the calls, which several tests rely on.
  CTestWindow* Listed(Hwnd handle) {
    auto* window = new CTestWindow(handle);
    windows_.push_back(window);
    application->AddWindow(window);
    return window;
  }
  // The window belongs to the thread that calls this, which is how the tests obtain windows of
  // another thread.
  Hwnd Make(uint32_t style) {
    return CreateWindow(0, MessageSpy::ClassName(), u"", style, 0, 0, 20, 20, 0, 0, nullptr, nullptr);
  }
  platform::TestClock clock{0x01D0000000000000ull, 0};
  // Must be declared after the clock it refers to: members are built in this order and destroyed
  // in reverse.
  platform::ScopedClock scoped{clock};
  MessageSpy spy;
  CApplication* application = new CApplication;
  std::vector<CTestWindow*> windows_;
};

TEST_F(WindowQueriesTest, TheWindowOfTheUserInterfaceThreadPrefersTheCurrentOne) {
  EXPECT_EQ(application->pWindowOfUIThread(), nullptr);
  Hwnd other = 0;
  std::thread([&] { other = Make(WS_POPUP); }).join();  // a handle of another thread
  // Listed ahead of the others, so a search that ignored the thread would return this window.
  CTestWindow* foreign = Listed(other);
  CTestWindow* first = Listed(Make(WS_POPUP));
  CTestWindow* second = Listed(Make(WS_POPUP));
  EXPECT_EQ(application->pWindowOfUIThread(), first);
  application->SetCurrentWindow(second);
  EXPECT_EQ(application->pWindowOfUIThread(), second);
  application->SetCurrentWindow(foreign);
  // A current window of another thread does not count, and the choice falls back to the first
  // listed window of this thread.
  EXPECT_EQ(application->pWindowOfUIThread(), first);
  application->SetCurrentWindow(nullptr);
}

TEST_F(WindowQueriesTest, TheCompanionGivesTheCurrentWindowsInterfaceAndHandle) {
  class CPlainObject final : public CLanguageObject {
   public:
    uint32_t nGetControlType() noexcept override { return 1; }
  };
  auto* companion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  EXPECT_EQ(companion->pCurrentWindowCompanion(0), nullptr);  // no current window
  EXPECT_EQ(companion->nCurrentWindowHandle(), 0u);
  CTestWindow* window = Listed(Make(WS_POPUP));
  application->SetCurrentWindow(window);
  void* interface = companion->pCurrentWindowCompanion(0);
  ASSERT_NE(interface, nullptr);
  // The cast must name ILanguageCompanion exactly, because the pointer arrives as void* and no
  // conversion can correct it.
  EXPECT_EQ(static_cast<ILanguageCompanion*>(interface)->pObject(), window);
  EXPECT_EQ(window->nReferenceCount(), 3u) << "list, current window and the caller";
  // Gives back the reference that came with the interface. It is counted on the window itself, so
  // it is released there.
  window->nReleaseReference();
  EXPECT_EQ(companion->nCurrentWindowHandle(), window->handle);
  auto* plain = new CPlainObject;  // an object without a window part has no handle
  application->SetCurrentWindow(plain);
  EXPECT_EQ(companion->nCurrentWindowHandle(), 0u);
  application->SetCurrentWindow(nullptr);
  plain->nReleaseReference();
  companion->nReleaseReference();
}

TEST_F(WindowQueriesTest, OnlyVisibleWindowsThatDoNotHideThemselvesAreUpdated) {
  CTestWindow* shown = Listed(Make(WS_POPUP | WS_VISIBLE));
  CTestWindow* hiddenByFlag = Listed(Make(WS_POPUP | WS_VISIBLE));
  hiddenByFlag->hidden = true;
  CTestWindow* invisible = Listed(Make(WS_POPUP));
  // Deals with the paints that creation left pending, so that those counted later stem from the
  // invalidation below.
  RunUntilIdle();
  for (CTestWindow* window : windows_) InvalidateRect(window->handle, nullptr, false);
  spy.Clear();
  application->UpdateVisibleWindows();
  // No message loop runs between the update and this check, so the paint was carried out inside
  // UpdateVisibleWindows.
  EXPECT_EQ(spy.Count(shown->handle, WM_PAINT), 1u);
  EXPECT_EQ(spy.Count(hiddenByFlag->handle, WM_PAINT), 0u);
  EXPECT_EQ(spy.Count(invisible->handle, WM_PAINT), 0u);
}

TEST_F(WindowQueriesTest, AWindowClosedWhilePaintingIsNotUpdatedAfter) {
  CTestWindow* painter = Listed(Make(WS_POPUP | WS_VISIBLE));
  CTestWindow* closed = Listed(Make(WS_POPUP | WS_VISIBLE));
  RunUntilIdle();
  for (CTestWindow* window : windows_) InvalidateRect(window->handle, nullptr, false);
  // Copied now, because the handler frees the object and sets the pointer to null before the
  // counts are read.
  Hwnd closedHandle = closed->handle;
  spy.SetHandler([&](const MessageSpy::Entry& entry) -> std::optional<int32_t> {
    // The test for closed limits the removal to the first paint, as the pointer is null
    // afterwards.
    if (entry.message == WM_PAINT && entry.window == painter->handle && closed) {
      application->RemoveWindow(closed);
      DestroyWindow(closed->handle);
      // Drops the last entry, which is the closed window. Left in, it would make the fixture's
      // destructor use a freed object.
      windows_.pop_back();
      closed->nReleaseReference();
      closed = nullptr;
    }
    return std::nullopt;
  });
  spy.Clear();
  application->UpdateVisibleWindows();
  // The handler refers to locals of this test and must be gone before the fixture's destructor
  // handles messages again.
  spy.SetHandler(nullptr);
  EXPECT_EQ(closed, nullptr);
  EXPECT_EQ(spy.Count(painter->handle, WM_PAINT), 1u);
  EXPECT_EQ(spy.Count(closedHandle, WM_PAINT), 0u);
}

TEST_F(WindowQueriesTest, ClosingAllSendsToOwnWindowsAndPostsToOthers) {
  std::promise<Hwnd> made;
  std::promise<void> closed;
  std::promise<bool> sawClose;
  // The promises fix the order: the window is made, this thread closes all windows, and only then
  // does the other look into its queue. It has to stay alive until then for the posted message to
  // be found.
  std::thread other([&] {
    Hwnd handle = Make(WS_POPUP);
    made.set_value(handle);
    closed.get_future().wait();
    Message message{};
    bool posted = PeekMessage(&message, handle, WM_CLOSE, WM_CLOSE, PM_REMOVE);
    sawClose.set_value(posted && message.message == WM_CLOSE);
    // A window is destroyed by the thread that made it, so the fixture later finds this handle
    // dead and skips it.
    DestroyWindow(handle);
  });
  CTestWindow* foreign = Listed(made.get_future().get());
  CTestWindow* own = Listed(Make(WS_POPUP));
  Listed(0);  // a handle that is no window any more
  spy.Clear();
  auto* companion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  companion->CloseAllWindows();
  EXPECT_FALSE(application->bClosingAllWindows());
  closed.set_value();
  EXPECT_TRUE(sawClose.get_future().get());
  other.join();
  EXPECT_EQ(spy.Count(own->handle, WM_CLOSE), 1u);
  EXPECT_EQ(spy.Count(foreign->handle, WM_CLOSE), 0u);  // posted, not sent
  companion->nReleaseReference();
}

TEST_F(WindowQueriesTest, ClosingAllFromAWindowBeingClosedKeepsTheFlagUntilTheEnd) {
  CTestWindow* first = Listed(Make(WS_POPUP));
  CTestWindow* second = Listed(Make(WS_POPUP));
  std::vector<bool> flags;
  int depth = 0;
  spy.SetHandler([&](const MessageSpy::Entry& entry) -> std::optional<int32_t> {
    if (entry.message != WM_CLOSE) return std::nullopt;
    flags.push_back(application->bClosingAllWindows());
    // Without the depth count each nested call would send WM_CLOSE to the first window again and
    // recurse without end.
    if (entry.window == first->handle && depth++ == 0) {
      application->CloseAllWindows();  // a window that closes the others as it closes
      flags.push_back(application->bClosingAllWindows());
    }
    return 0;  // the windows stay open
  });
  application->CloseAllWindows();
  spy.SetHandler(nullptr);
  // The five entries are the first window's close, the nested closes of the first and second, the
  // check after the nested call, and the outer close of the second. Had the nested call cleared
  // the flag, the last two would be false.
  EXPECT_EQ(flags, (std::vector<bool>{true, true, true, true, true}));
  EXPECT_EQ(spy.Count(second->handle, WM_CLOSE), 2u);
  EXPECT_FALSE(application->bClosingAllWindows());
}

TEST_F(WindowQueriesTest, TheCompanionPostsToTheWindowOfTheUserInterfaceThread) {
  auto* companion = static_cast<CApplicationCompanion*>(application->pGetCompanion());
  companion->PostToUiWindow(1, 2);  // no window: nothing is posted
  CTestWindow* window = Listed(Make(WS_POPUP));
  companion->PostToUiWindow(5, 6);
  // The message is posted, not sent, so it reaches the spy only once the queue is run.
  RunUntilIdle();
  auto entries = spy.Entries();
  size_t posted = 0;
  for (const auto& entry : entries)
    if (entry.message == 1868) {
      ++posted;
      EXPECT_EQ(entry.window, window->handle);
      EXPECT_EQ(entry.wParam, 5u);
      EXPECT_EQ(entry.lParam, 6);
    }
  // Exactly one also shows that the call made without a window was dropped and not kept for the
  // window created later.
  EXPECT_EQ(posted, 1u);
  companion->nReleaseReference();
}

}  // namespace
