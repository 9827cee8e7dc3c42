#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "common/heapstrings/HeapString.h"
#include "tests/vm/builtins/frame/BuiltinCallFixture.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/builtins/trace/TraceFunctions.h"
#include "vm/code/project/TraceChannel.h"

namespace {

using namespace builtincalls;

constexpr uint32_t kTrace = 169, kTraceDestination = 170, kTraceClose = 171;

std::string Text(const char* text) { return std::string("OP_PUSH_TEXT t:\"") + text + "\" d:0"; }

// A trace window that keeps its lines.
class CKeptLines final : public ITraceWindow {
 public:
  bool bOpen(bool, CXError&) noexcept override { return true; }
  bool bWrite(const std::u16string& text, CXError&) noexcept override {
    lines.push_back(text);
    return true;
  }
  std::vector<std::u16string> lines;
};

// A debugger link that keeps the trace lines it hears and their contexts.
class CTraceHearer final : public CDebuggerLink {
 public:
  bool bStop(SThreadRecord*, int32_t, int32_t, int32_t) noexcept override { return true; }
  bool bFindBreakpoint(const CRunningCode&, int32_t*) noexcept override { return false; }
  void NotifyError(bool, CXError*, CExecContext*) noexcept override {}
  void TraceLine(const std::u16string& line, CExecContext* context) noexcept override {
    lines.push_back(line);
    contexts.push_back(context);
  }
  std::vector<std::u16string> lines;
  std::vector<CExecContext*> contexts;
};

class TraceFunctionsTest : public CBuiltinCallTest {
 protected:
  void SetUp() override {
    CBuiltinCallTest::SetUp();
    output = std::tmpfile();
    ASSERT_NE(output, nullptr);
    SetHeadlessTraceStream(output);
  }
  void TearDown() override {
    // Closing the trace in a run with a user interface brings it back to
    // "not opened" for the next test.
    InterpreterHooks().bNoUserInterface = false;
    CloseTrace(nullptr, nullptr, nullptr);
    SetHeadlessTraceStream(nullptr);
    SetTraceWindow(nullptr);
    std::fclose(output);
    CBuiltinCallTest::TearDown();
  }
  std::string Written() {
    std::string text(256, '\0');
    std::rewind(output);
    text.resize(std::fread(text.data(), 1, text.size(), output));
    return text;
  }
  // Runs one procedure call and closes the trace after it.
  void Call(const std::string& code) {
    h.Load(code + "\nOP_POP\n" + CallCode("", 0, kTraceClose, 0) + "\nOP_POP\nOP_PUSH_INT32 0\nOP_RETURN_VALUE", 600);
    ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  }
  std::FILE* output = nullptr;
};

TEST_F(TraceFunctionsTest, WithoutUserInterfaceLinesGoToTheStandardOutput) {
  InterpreterHooks().bNoUserInterface = true;
  Call(CallCode(Text("count %1 of %2") + "\nOP_PUSH_INT32 3\nOP_PUSH_INT32 9", 3, kTrace, 0));
  Call(CallCode(Text("plain"), 1, kTrace, 0));
  EXPECT_EQ(Written(), "count 3 of 9\nplain\n");
}

TEST_F(TraceFunctionsTest, WithAUserInterfaceLinesGoToTheTraceWindow) {
  CKeptLines window;
  SetTraceWindow(&window);
  Call(CallCode(Text("shown"), 1, kTrace, 0));
  ASSERT_EQ(window.lines.size(), 1u);
  EXPECT_EQ(window.lines[0], u"shown");
  EXPECT_EQ(Written(), "");
}

// The headless display has no trace window: the lines are not lost.
TEST_F(TraceFunctionsTest, WithAUserInterfaceButNoTraceWindowLinesGoToTheStandardOutput) {
  Call(CallCode(Text("kept"), 1, kTrace, 0));
  EXPECT_EQ(Written(), "kept\n");
}

TEST_F(TraceFunctionsTest, ATraceTurnedOffWritesNothing) {
  InterpreterHooks().bNoUserInterface = true;
  h.Load(CallCode("OP_PUSH_INT32 2", 1, kTraceDestination, 1) + "\nOP_POP\n" + CallCode(Text("hidden"), 1, kTrace, 0) +
             "\nOP_POP\n" + CallCode("", 0, kTraceClose, 0) + "\nOP_RETURN_VALUE",
         600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(Written(), "");
}

// The second syntax takes any value first (a number, a boolean) and writes
// its text; the further values still fill its placeholders.
TEST_F(TraceFunctionsTest, TheValueSyntaxWritesAnyFirstValueAsText) {
  InterpreterHooks().bNoUserInterface = true;
  Call(CallCode("OP_PUSH_INT32 5", 1, kTrace, 1));
  Call(CallCode("OP_PUSH_INT32 7\nOP_PUSH_INT32 8", 2, kTrace, 1));
  EXPECT_EQ(Written(), "5\n7\n");
}

// A variable passed as a further value is passed by reference: its value
// is written.
TEST_F(TraceFunctionsTest, AFurtherVariableGivesItsValue) {
  InterpreterHooks().bNoUserInterface = true;
  h.AddLocal(8);
  Call("OP_PUSH_INT32 4\nOP_STORE_LOCAL 0\n" + CallCode(Text("n=%1") + "\nOP_REF_LOCAL 0", 2, kTrace, 0));
  EXPECT_EQ(Written(), "n=4\n");
}

TEST(TraceFormat, PlaceholdersTakeTheFurtherValues) {
  const std::u16string values[] = {u"a", u"b"};
  struct SCase {
    const char16_t* text;
    size_t count;
    const char16_t* formatted;
  };
  const SCase cases[] = {
      {u"%1-%2", 2, u"a-b"}, {u"%2%1", 2, u"ba"}, {u"%3 %1", 2, u"%3 a"},
      {u"%1", 0, u"%1"},     {u"100%", 2, u"100%"}, {u"%%1", 1, u"%a"},
  };
  for (const SCase& c : cases) EXPECT_EQ(FormatTraceText(c.text, values, c.count), c.formatted);
}

// The interpreter traces a key no handler took through the same channel.
TEST_F(TraceFunctionsTest, AnUnhandledKeyIsTracedLikeTheLanguagesLines) {
  InterpreterHooks().bNoUserInterface = true;
  const uint32_t nSavedOptions = InterpreterHooks().nOptionWord;
  InterpreterHooks().nOptionWord = kOptionKeys;
  HStrAssign(&h.context.m_pszKeyName, u"F9");
  h.context.m_bKeyPending = true;
  h.context.HandlePendingKey();
  InterpreterHooks().nOptionWord = nSavedOptions;
  CloseTrace(nullptr, nullptr, nullptr);
  EXPECT_EQ(Written(), "KVTouche = F9\n");
}

}  // namespace

// Every line also goes to the active debugger link of the code that
// traces, with its context, even when the trace itself is turned off.
TEST_F(TraceFunctionsTest, TheActiveDebuggerHearsEveryLine) {
  InterpreterHooks().bNoUserInterface = true;
  for (const bool active : {true, false}) {
    SCOPED_TRACE(active ? "active link" : "inactive link");
    CTraceHearer debugger;
    debugger.m_bActive = active;
    SetRunDebuggerLink(&debugger);
    h.Load(CallCode("OP_PUSH_INT32 2", 1, kTraceDestination, 1) + "\nOP_POP\n" +
               CallCode(Text("count %1") + "\nOP_PUSH_INT32 3", 2, kTrace, 0) + "\nOP_POP\n" +
               CallCode("", 0, kTraceClose, 0) + "\nOP_RETURN_VALUE",
           600);
    EXPECT_TRUE(h.bRun());
    SetRunDebuggerLink(nullptr);
    EXPECT_EQ(debugger.lines, active ? std::vector<std::u16string>{u"count 3"} : std::vector<std::u16string>{});
    EXPECT_EQ(debugger.contexts, active ? std::vector<CExecContext*>{&h.context} : std::vector<CExecContext*>{});
    EXPECT_EQ(Written(), "");
  }
}
