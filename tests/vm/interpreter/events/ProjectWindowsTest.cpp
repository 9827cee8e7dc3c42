/*
 * Opens project windows through the interpreter context and checks what reaches the component's
 * elements, the window library and the stack. The fixture puts a test component in the context's
 * element table and a test library in the global slot; each open call is recorded in opens, each
 * gate call in library.gates. A test lists the names that exist in windows, pushes the arguments,
 * opens, and compares the records. Whatever the outcome, the pushed arguments must be gone from
 * the stack afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/interpreter/support/StoppedDebuggerLink.h"
#include "vm/interpreter/events/ProjectWindows.h"

namespace {

using elementcalls::CTestComponent;
using elementcalls::ResultSlot;
using elementcalls::SSyntax;

constexpr uint32_t kText = 16, kInt = 8;

// Builds a signature with a leading 0 followed by the parameter types, next to the parameter
// count: Syntax({kText, kInt}) gives {0, 16, 8} and 2.
SSyntax Syntax(std::vector<uint32_t> parameters) {
  std::vector<uint32_t> signature = {0};
  signature.insert(signature.end(), parameters.begin(), parameters.end());
  return {signature, uint32_t(parameters.size())};
}

// The control library of the test: ready or not, and the gate calls it
// received.
class CTestWindowLibrary final : public IWindowLibrary {
 public:
  bool bReady(CXError* pError) noexcept override {
    // The caller may pass no error; the answer is the same either way.
    if (!bIsReady && pError) pError->nLevel = kErrorLevelError, pError->nCode = 3009;
    return bIsReady;
  }
  void* pThreadObject(CExecContext*) noexcept override { return &nThreadObject; }
  // Keeps the operation numbers in call order and drops both arguments, so tests can compare the
  // exact sequence of gates.
  uintptr_t nGate(uint32_t nOperation, uintptr_t, uintptr_t) noexcept override {
    gates.push_back(nOperation);
    return 0;
  }
  bool bIsReady = true;
  int nThreadObject = 0;
  std::vector<uint32_t> gates;
};

// Component 1 of the test: its window-opening elements record the names
// they are asked for and open only the names listed as existing.
class ProjectWindowsTest : public CRaisedErrorsTest {
 protected:
  // The table is built from the component, so component must stay declared before table among the
  // members.
  ProjectWindowsTest() : component(kWindowComponent), table(component, nullptr, 0) {}
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    CTestComponent::gCurrent = &component;
    h.context.m_pElementTable = &table;
    // Adds one element for each number up to and including kElementOpenWindow, so that an
    // element's position equals its number. The three syntaxes take the name alone or with one or
    // two integers.
    for (uint32_t i = 0; i <= kElementOpenWindow; ++i)
      component.Add({Syntax({kText}), Syntax({kText, kInt}), Syntax({kText, kInt, kInt})},
                    [this, i](CElementCallRecord* pCall, CComponentBase* pInterface, void**) {
                      CRefString name;
                      // The stack top points just past the last argument, so the first lies
                      // nArgCount slots below it: with three arguments, slot -3 is the name.
                      pCall->pContext->m_pStackTop[-int32_t(pCall->nArgCount)].nToRefString(&name, 0);
                      const std::u16string asked = name.pszGet() ? name.pszGet() : u"";
                      // Recorded before the name is looked up, so failed attempts appear in opens
                      // too.
                      opens.push_back({i, asked, pCall->nArgCount});
                      for (const std::u16string& existing : windows)
                        if (existing == asked) {
                          ResultSlot(pCall).SetInt32(1);
                          return;
                        }
                      // An unlisted name fails with 77; the tests expect the caller to see
                      // kErrWindowNotOpened instead.
                      pInterface->pGetError()->nLevel = kErrorLevelError;
                      pInterface->pGetError()->nCode = 77;
                    });
    SetWindowLibrary(&library);
  }
  void TearDown() override {
    // The global slots point into this fixture, so they are cleared before its members are
    // destroyed.
    SetWindowLibrary(nullptr);
    h.context.m_pElementTable = nullptr;
    CTestComponent::gCurrent = nullptr;
    CRaisedErrorsTest::TearDown();
  }

  struct SOpen {
    uint32_t nElement;
    std::u16string name;
    uint32_t nArgs;
  };
  CTestComponent component;
  CComponentElementTable table;
  CInterpreterHarness h;
  CTestWindowLibrary library;
  std::vector<std::u16string> windows;
  std::vector<SOpen> opens;
};

TEST_F(ProjectWindowsTest, AWindowOpensThroughTheLibraryWithItsNameInFrontOfTheArguments) {
  windows = {u"WIN_Main"};
  CExecContext& c = h.context;
  ASSERT_TRUE(c.bPushInt32(3, nullptr));
  ASSERT_TRUE(c.bPushInt32(4, nullptr));
  CXError error;
  EXPECT_EQ(c.nOpenWindowPlain(u"WIN_Main", nullptr, 0, 2, &error), kWindowOpened);
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].nElement, kElementOpenWindow);
  EXPECT_EQ(opens[0].name, u"WIN_Main");
  // The two pushed integers plus the name placed before them.
  EXPECT_EQ(opens[0].nArgs, 3u);
  EXPECT_EQ(library.gates, std::vector<uint32_t>{kGateDatabaseContext});
  EXPECT_EQ(c.nStackDepth(), 0u);
  EXPECT_EQ(error.nCode, 0);
  // Any reference taken on the context for the opening has been given back.
  EXPECT_EQ(c.m_nRefCount.load(), 1);
}

TEST_F(ProjectWindowsTest, ModeFlagsChooseTheElementAndTheGateCalls) {
  windows = {u"W"};
  struct SCase {
    const char* pszWhy;
    uint32_t nMode;
    bool bOwner;
    uint32_t nElement;
    // Compared as a whole vector, so the order counts: the parameter and reset gates come before
    // the database context, the owner gate after it.
    std::vector<uint32_t> gates;
  } const cases[] = {
      {"plain", 0, false, kElementOpenWindow, {kGateDatabaseContext}},
      {"first window", kWindowModeFirst, false, kElementOpenFirstWindow, {kGateDatabaseContext}},
      {"with parameter", kWindowModeParameter, false, kElementOpenWindow, {kGateOpenParameter, kGateDatabaseContext}},
      {"with an owner", 0, true, kElementOpenWindow, {kGateDatabaseContext, kGateOwnerWindow}},
      {"reset first", kWindowModeReset, false, kElementOpenWindow,
       {kGateResetFirst, kGateResetSecond, kGateDatabaseContext}},
  };
  int nOwner = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    opens.clear();
    library.gates.clear();
    CXError error;
    // The third entry in the braces is the number of arguments already on the stack, 0 here
    // because nothing was pushed.
    EXPECT_EQ(h.context.nOpenWindow(u"W", nullptr, c.bOwner ? &nOwner : nullptr, {c.nMode, 5, 0, nullptr, &error}),
              kWindowOpened);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].nElement, c.nElement);
    EXPECT_EQ(library.gates, c.gates);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// With both names missing, the elements are asked for A, then B, then A once more, and only then
// does the call fail.
TEST_F(ProjectWindowsTest, ARetryTriesTheAlternateNameThenTheOwnerAgain) {
  struct SCase {
    const char* pszWhy;
    std::vector<std::u16string> windows;
    int32_t nAnswer;
    std::vector<std::u16string> asked;
  } const cases[] = {
      {"the first name opens", {u"A"}, kWindowOpened, {u"A"}},
      {"the alternate name opens", {u"B"}, kWindowOpened, {u"A", u"B"}},
      {"neither opens", {}, kWindowFailed, {u"A", u"B", u"A"}},
  };
  int nOwner = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    windows = c.windows;
    opens.clear();
    CXError error;
    // Pushed once, although up to three attempts follow; the depth must be 0 at the end whichever
    // of them succeeds.
    ASSERT_TRUE(h.context.bPushInt32(1, nullptr));
    EXPECT_EQ(h.context.nOpenWindow(u"A", u"B", &nOwner, {kWindowModeRetry, 0, 1, nullptr, &error}), c.nAnswer);
    std::vector<std::u16string> asked;
    for (const SOpen& open : opens) asked.push_back(open.name);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(h.context.nStackDepth(), 0u);
    if (c.nAnswer == kWindowFailed) {
      EXPECT_EQ(error.nCode, int32_t(kErrWindowNotOpened));
      ASSERT_NE(error.pszDebug, nullptr);
      // The debug text names the function that gave up, which tells this failure from that of the
      // first window.
      EXPECT_NE(std::u16string(error.pszDebug).find(u"CVM::__nOuvreFenetre()"), std::u16string::npos);
    }
    // Clears the context's error and state so that no row starts with what the one before it left.
    h.context.m_clError.Reset();
    h.context.ResetState();
  }
}

TEST_F(ProjectWindowsTest, NothingOpensWhileStoppedOrWithoutALibrary) {
  CExecContext& c = h.context;
  windows = {u"W"};
  c.m_nState = kStateStopped;
  ASSERT_TRUE(c.bPushInt32(1, nullptr));
  CXError error;
  // A stopped context answers kWindowNotDone, not kWindowFailed: no attempt was made, yet the
  // argument is still popped.
  EXPECT_EQ(c.nOpenWindowPlain(u"W", nullptr, 0, 1, &error), kWindowNotDone);
  EXPECT_EQ(c.nStackDepth(), 0u);
  // The context must run again here, or the next refusal could come from the stopped state instead
  // of the library.
  c.ResetState();

  library.bIsReady = false;
  ASSERT_TRUE(c.bPushInt32(1, nullptr));
  EXPECT_EQ(c.nOpenWindowPlain(u"W", nullptr, 0, 1, &error), kWindowNotDone);
  EXPECT_EQ(error.nCode, 3009) << "the library's own error reaches the caller";
  EXPECT_EQ(c.nStackDepth(), 0u);
  // Covers both halves: neither the stopped context nor the unready library let a call through to
  // an element.
  EXPECT_TRUE(opens.empty());
  EXPECT_EQ(c.m_nRefCount.load(), 1);
}

// While a thread is stopped in a connected debugger no window opens: the
// arguments are popped and the library is not asked.
TEST_F(ProjectWindowsTest, NothingOpensWhileTheDebuggerHoldsAThread) {
  windows = {u"W"};
  struct SCase {
    // Both flags are needed to block the opening; either one alone lets the window open.
    bool bActive, bStopped;
    int32_t nAnswer;
  } const cases[] = {
      {true, true, kWindowNotDone},
      {true, false, kWindowOpened},
      {false, true, kWindowOpened},
  };
  CExecContext& c = h.context;
  for (const SCase& row : cases) {
    SCOPED_TRACE(testing::Message() << row.bActive << row.bStopped);
    opens.clear();
    library.gates.clear();
    CStoppedLink link;
    link.m_bActive = row.bActive;
    link.bHeld = row.bStopped;
    SetRunDebuggerLink(&link);
    ASSERT_TRUE(c.bPushInt32(1, nullptr));
    CXError error;
    EXPECT_EQ(c.nOpenWindowPlain(u"W", nullptr, 0, 1, &error), row.nAnswer);
    // The link lives only for this row, so the global pointer is cleared before it goes out of
    // scope.
    SetRunDebuggerLink(nullptr);
    EXPECT_EQ(c.nStackDepth(), 0u);
    EXPECT_EQ(opens.size(), row.nAnswer == kWindowOpened ? 1u : 0u);
    // A refused opening must leave no gate call behind, while a successful one makes at least one.
    EXPECT_EQ(library.gates.empty(), row.nAnswer != kWindowOpened);
    EXPECT_EQ(c.m_nRefCount.load(), 1);
  }
}

TEST_F(ProjectWindowsTest, TheFirstWindowIsAskedOfElementOne) {
  windows = {u"WIN_First"};
  CXError error;
  EXPECT_TRUE(h.context.bOpenFirstWindow(u"WIN_First", 0, &error));
  ASSERT_EQ(opens.size(), 1u);
  EXPECT_EQ(opens[0].nElement, kElementOpenFirstWindow);
  // No arguments were pushed, so the element receives the name alone.
  EXPECT_EQ(opens[0].nArgs, 1u);
  EXPECT_EQ(h.context.nStackDepth(), 0u);

  EXPECT_FALSE(h.context.bOpenFirstWindow(u"WIN_Missing", 0, &error));
  // The component's own 77 is replaced by the general code, as in the retry test, but the debug
  // text names another function.
  EXPECT_EQ(error.nCode, int32_t(kErrWindowNotOpened));
  ASSERT_NE(error.pszDebug, nullptr);
  EXPECT_NE(std::u16string(error.pszDebug).find(u"CVM::bFirstWindow()"), std::u16string::npos);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

}  // namespace
