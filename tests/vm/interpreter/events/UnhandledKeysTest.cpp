// A key reported during a nested run that no key handler takes: with the
// machine's key option on, ESC closes the current window through the
// control library and other keys are traced; the first window message
// reports the user's own key (and, under a synchronised debugger, has the
// window give the focus back); a window's end event ends an ending
// application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/heapstrings/HeapString.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Queue.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "vm/interpreter/context/ContextMachine.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/state/ThreadRecord.h"

namespace {

using namespace elementcalls;

constexpr int32_t kControlLibrary = 1;
constexpr uint32_t kKeyOption = 0x10;

std::vector<std::u16string> gTraced;
bool bKeepTraceLine(CExecContext*, const char16_t* pszLine, CXError*) noexcept {
  gTraced.push_back(pszLine);
  return true;
}
std::vector<std::u16string> gHandled;
void RunKey(CExecContext*, void*, const SKeyHandler&, const char16_t* pszKey) noexcept { gHandled.push_back(pszKey); }
std::vector<uint32_t> gEnds;
void KeepEnd(uint32_t nExitValue) noexcept { gEnds.push_back(nExitValue); }

class UnhandledKeysTest : public testing::Test {
 protected:
  UnhandledKeysTest() : e(kControlLibrary) {
    // Elements 0 and 1 stand for others of the library; element 2 closes
    // the current window.
    for (int n = 0; n < 2; ++n) e.component.Add({{{0}, 0}}, [](CElementCallRecord*, CComponentBase*, void**) {});
    e.component.Add({{{0}, 0}}, [this](CElementCallRecord*, CComponentBase*, void**) { ++nCloses; });
  }
  void SetUp() override {
    m_saved = InterpreterHooks();
    gTraced.clear();
    gHandled.clear();
    gEnds.clear();
    InterpreterHooks().bWriteTraceLine = bKeepTraceLine;
    InterpreterHooks().RunKeyHandler = RunKey;
    InterpreterHooks().pTakePendingKeyHandler = nullptr;
    InterpreterHooks().EndProgram = KeepEnd;
  }
  void TearDown() override { InterpreterHooks() = m_saved; }
  void Report(const char16_t* pszKey) {
    HStrAssign(&context.m_pszKeyName, pszKey);
    context.m_bKeyPending = true;
  }

  SElementCallHarness e;
  CExecContext& context = e.h.context;
  int nCloses = 0;

 private:
  SInterpreterHooks m_saved{};
};

TEST_F(UnhandledKeysTest, EscClosesTheWindowAndOtherKeysAreTracedOnlyWithTheKeyOption) {
  int nCallback = 0;
  struct {
    const char16_t* pszKey;
    bool bOption, bHandler;
    int nCloses;
    const char16_t* pszTraced;  // null: nothing traced
    bool bHandled;
  } rows[] = {
      {u"ESC", true, false, 1, nullptr, false},     {u"esc", true, false, 1, nullptr, false},
      {u"ESC", false, false, 0, nullptr, false},    {u"F4", true, false, 0, u"KVTouche = F4", false},
      {u"F4", false, false, 0, nullptr, false},     {u"##User##", true, false, 0, nullptr, false},
      {u"ESC", true, true, 0, nullptr, true},  // a handler takes every key
      {u"ESCAPE", true, false, 0, u"KVTouche = ESCAPE", false},
  };
  ASSERT_TRUE(context.bPushInt32(5, nullptr));  // a slot of the caller's
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << std::string(row.pszKey, row.pszKey + std::char_traits<char16_t>::length(row.pszKey))
                                    << " option " << row.bOption << " handler " << row.bHandler);
    InterpreterHooks().nOptionWord = row.bOption ? kKeyOption : 0;
    context.m_KeyHandler.pfnCallback = row.bHandler ? &nCallback : nullptr;
    nCloses = 0;
    gTraced.clear();
    gHandled.clear();
    Report(row.pszKey);
    context.HandlePendingKey();
    EXPECT_FALSE(context.m_bKeyPending);
    EXPECT_EQ(nCloses, row.nCloses);
    EXPECT_EQ(gTraced, row.pszTraced ? std::vector<std::u16string>{row.pszTraced} : std::vector<std::u16string>{});
    EXPECT_EQ(gHandled.size(), row.bHandled ? 1u : 0u);
    ASSERT_EQ(context.nStackDepth(), 1u) << "the close call's result slot goes";
    EXPECT_EQ(context.m_pStackTop[-1].Get<int32_t>(), 5);
    // Handled once: nothing more happens until another key is reported.
    context.HandlePendingKey();
    EXPECT_EQ(nCloses, row.nCloses);
  }
  context.Pop();
}

TEST_F(UnhandledKeysTest, TheFirstWindowMessageReportsTheUsersKeyOnce) {
  int nCallback = 0;
  context.m_KeyHandler.pfnCallback = &nCallback;
  IExecContext* pTable = &context;
  pTable->OnWindowMessage(nullptr);
  pTable->OnWindowMessage(nullptr);
  EXPECT_EQ(gHandled, std::vector<std::u16string>{u"##User##"});
  EXPECT_FALSE(context.m_bKeyPending);
  // A key reported later is handled by the next nested run, not by
  // messages.
  Report(u"F2");
  pTable->OnWindowMessage(nullptr);
  EXPECT_EQ(gHandled.size(), 1u);
  EXPECT_TRUE(context.m_bKeyPending);
}

TEST_F(UnhandledKeysTest, TheWindowsEndEventEndsAnEndingApplication) {
  IExecContext* pTable = &context;
  struct {
    int32_t nState;
    uintptr_t nEvent;
    bool bEnds;
  } rows[] = {
      {kStateStopped, 2, true}, {kStateStopped, 1, false}, {kStateStopped, 3, false},
      {kStateRunning, 2, false}, {kStateRestart, 2, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.nState << " " << row.nEvent);
    gEnds.clear();
    context.m_nState = row.nState;
    pTable->OnWindowEvent(row.nEvent);
    EXPECT_EQ(gEnds, row.bEnds ? std::vector<uint32_t>{0} : std::vector<uint32_t>{});
  }
  context.m_nState = kStateRunning;
}

// A debugger link whose first exchange ended as the test says.
class CSyncedLink final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  bool bSynchronised() noexcept override { return bSynced; }
  bool bSynced = false;
};

int32_t KeepWindowMessage(platform::ui::Hwnd window, uint32_t message, uint32_t wParam, int32_t lParam) {
  return platform::ui::DefaultWindowProc(window, message, wParam, lParam);
}

// On the main thread, with a connected debugger whose first exchange ended
// normally, a window message has the window told to give the focus back
// (1839, posted); in every other case nothing is posted.
TEST_F(UnhandledKeysTest, AWindowOfTheMainThreadIsToldToRefocusOnlyUnderASynchronisedDebugger) {
  namespace ui = platform::ui;
  static const uint16_t atom =
      ui::RegisterWindowClass({0, KeepWindowMessage, 0, 0, nullptr, 0, 0, 0, nullptr, u"RefocusTestWindow"});
  ASSERT_NE(atom, 0);
  const ui::Hwnd window = ui::CreateWindow(0, u"RefocusTestWindow", u"", ui::WS_POPUP, 0, 0, 20, 20, 0, 0, nullptr,
                                           nullptr);
  ASSERT_NE(window, 0u);
  SThreadRecord thread;
  const SThreadRecord* const pSavedMain = MachineObjects().pMainThread;
  SThreadRecord* const pSavedThread = context.m_pThread;
  IExecContext* pTable = &context;
  struct {
    bool bMainThread, bActive, bSynced, bHandle;
    bool bPosted;
  } rows[] = {
      {true, true, true, true, true},     {false, true, true, true, false}, {true, false, true, true, false},
      {true, true, false, true, false},   {true, true, true, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.bMainThread << row.bActive << row.bSynced << row.bHandle);
    CSyncedLink link;
    link.m_bActive = row.bActive;
    link.bSynced = row.bSynced;
    SetRunDebuggerLink(&link);
    context.m_pThread = &thread;
    MachineObjects().pMainThread = row.bMainThread ? &thread : nullptr;
    pTable->OnWindowMessage(row.bHandle ? reinterpret_cast<void*>(uintptr_t(window)) : nullptr);
    ui::Message message;
    EXPECT_EQ(ui::PeekMessage(&message, window, 1839, 1839, ui::PM_REMOVE), row.bPosted);
    EXPECT_FALSE(ui::PeekMessage(&message, window, 1839, 1839, ui::PM_REMOVE)) << "posted once at most";
    SetRunDebuggerLink(nullptr);
  }
  MachineObjects().pMainThread = pSavedMain;
  context.m_pThread = pSavedThread;
  ui::DestroyWindow(window);
}

}  // namespace
