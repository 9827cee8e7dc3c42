// A debugging session end to end: the test plays the development
// environment on a loopback socket and drives assembled code that runs on an
// application thread through the machine's debugger link.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "common/binarystream/BinaryStream.h"
#include "platform/FileSystemCalls.h"
#include "tests/platform/files/TemporaryDeviceRoot.h"
#include "tests/vm/interpreter/support/ElementCallFixture.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "tests/vm/interpreter/support/StoredHarnessCode.h"
#include "tests/vm/native/debugger/FakeEnvironment.h"
#include "tests/vm/types/dictionary/DictionaryFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "tools/fixturekit/ContainerWriter.h"
#include "vm/interpreter/debugging/DebuggerLink.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/code/project/ElementRequest.h"
#include "vm/code/project/Project.h"
#include "vm/native/debugger/DebugLink.h"
#include "vm/native/debugger/DebugMessages.h"
#include "vm/startup/run/RunProject.h"

namespace {

using namespace debuglink;
using debuglink::SDebugCodeLocation;

constexpr uint16_t kInt32 = 8;
// The object identifiers of the session's code and of a worker's.
constexpr uint32_t kSessionCode = 5;
constexpr uint32_t kWorkerCode = 6;
constexpr uint32_t kCodeId = 0x00010001;

// Three statements; Total counts the first two.
constexpr const char* kThreeStatements = R"(
  .line 1
    OP_INC_LOCAL_INT32 0
  .line 2
    OP_INC_LOCAL_INT32 0
  .line 3
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE
)";

// The second statement is a breakpoint opcode that no breakpoint put there:
// an error.
constexpr const char* kFailingSecondStatement = R"(
  .line 1
    OP_INC_LOCAL_INT32 0
  .line 2
    0x4c
)";

// Statement 2 runs as error-handling code; statement 4 after it.
constexpr const char* kStatementInAHandler = R"(
  .line 1
    OP_HANDLING b:7
  .line 2
    OP_INC_LOCAL_INT32 0
  .line 3
    OP_HANDLING b:8
  .line 4
    OP_INC_LOCAL_INT32 0
  .line 5
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE
)";

// Total is 3 at the second statement and 4 at the end.
constexpr const char* kWorkerStatements = R"(
  .line 1
    OP_INC_LOCAL_INT32 0
    OP_INC_LOCAL_INT32 0
    OP_INC_LOCAL_INT32 0
  .line 2
    OP_INC_LOCAL_INT32 0
  .line 3
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE
)";

std::atomic<int> gEndRequests{0};
void RecordEnd(uint32_t) noexcept { ++gEndRequests; }
int nShowNothing(CExecContext*, CXError*, bool, bool) noexcept { return 1; }

using debugtest::SStopReport;

// One session: the environment, the link and the application's code.
class CSession {
 public:
  explicit CSession(const char* code) {
    static int counter = 0;
    m_name = u"KV_TEST_DBG_SESSION_" + debugtest::CFakeEnvironment::Digits(uint32_t(getpid())) + u"_" +
             debugtest::CFakeEnvironment::Digits(uint32_t(++counter));
    environment = std::make_unique<debugtest::CFakeEnvironment>(m_name);
    environment->PublishLoopback();
    CVariable* total = h.AddLocal(kInt32);
    total->m_name.nAssignWideZ(u"Total");
    module = sourcetest::pRunFromStore(h, codeProject, code, kSessionCode);
    EXPECT_NE(module, nullptr);
    h.context.m_pThread = &thread;
    thread.m_pCurrentContext = &h.context;
    m_saved = InterpreterHooks();
    InterpreterHooks().EndProgram = RecordEnd;
    InterpreterHooks().nShowFatalError = nShowNothing;
  }
  ~CSession() {
    if (m_application.joinable()) m_application.join();
    SetRunDebuggerLink(nullptr);
    link.Stop();
    InterpreterHooks() = m_saved;
  }

  // The link opens, says hello and gets the first contact.
  bool bStart() {
    int32_t started = -1;
    std::thread start([&] {
      SDebugLinkParams params;
      params.baseName = m_name;
      started = link.nStart(params);
    });
    CBinaryStream body;
    const bool accepted = environment->bAccept();
    if (accepted) environment->Expect(kMsgHello, body);
    if (accepted) environment->bSend(kMsgFirstContact);
    start.join();
    SetRunDebuggerLink(&link);
    // The project opens: its code takes the breakpoints.
    link.AddCodeStore(&codeProject.store);
    return accepted && started == kStartDebugged;
  }

  // Runs the code on its own thread, as the application's.
  void RunApplication(bool syncFirst = false) {
    m_application = std::thread([this, syncFirst] {
      if (syncFirst) link.bSyncBreakpoints();
      h.Execute();
      finished = true;
    });
  }
  bool bApplicationEnded() {
    for (int i = 0; i < 200 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    if (finished && m_application.joinable()) m_application.join();
    return finished;
  }

  void ExpectNoCompilerNotice() { environment->ExpectNoCompilerNotice(); }
  SStopReport ExpectStop(const std::function<void()>& reported = {}) { return environment->ExpectStop(reported); }

  // Pause before the code runs: it stops at its first statement.
  SStopReport PauseAtStart() {
    environment->bSend(kMsgPause);
    for (int i = 0; i < 200 && !link.m_bStopAtNextLine; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    RunApplication();
    return ExpectStop();
  }

  // Serves the start's synchronisation: the option, a breakpoint at each
  // statement given, then the run.
  void SyncWith(uint32_t option, uint32_t value, std::initializer_list<int32_t> statements) {
    CBinaryStream body, answer;
    environment->Expect(kMsgSyncBreakpoints, body);
    CBinaryStream request;
    request.WriteInt32(0);
    request.WriteInt32(option);
    request.WriteInt32(value);
    Command(kMsgOption, request, answer);
    for (int32_t statement : statements) SetBreakpoint(LocationOf(h.block, statement));
    environment->bSend(kMsgResume);
  }

  void SetBreakpoint(const SDebugCodeLocation& location) {
    CBinaryStream set, answer;
    set.WriteInt32(1);
    set.WriteInt32(0);
    WriteCodeLocation(set, location);
    Command(kMsgSetBreakpoint, set, answer);
  }

  // Sends a command of a version word and the words given; the first
  // `answered` words of the answer.
  std::vector<uint32_t> Words(uint32_t number, std::initializer_list<uint32_t> words, size_t answered) {
    CBinaryStream request, answer;
    request.WriteInt32(0);
    for (uint32_t word : words) request.WriteInt32(word);
    Command(number, request, answer);
    std::vector<uint32_t> read;
    for (size_t i = 0; i < answered; ++i) read.push_back(answer.ReadInt32());
    EXPECT_TRUE(bReadsComplete(answer));
    return read;
  }

  // The number of threads the link holds, once it has reached `count`.
  uint32_t nThreadsOnceThere(uint32_t count) {
    uint32_t n = 0;
    for (int i = 0; i < 200 && (n = Words(kMsgThreadCount, {0}, 2)[1]) != count; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return n;
  }

  // The automatic expressions: (name, value text) of each entry.
  std::vector<std::pair<std::u16string, std::u16string>> AutomaticEntries() {
    const uint32_t n = Words(kMsgAutomaticCount, {0, 0}, 3)[2];
    std::vector<std::pair<std::u16string, std::u16string>> entries;
    for (uint32_t i = 0; i < n; ++i) {
      CBinaryStream entry, answer;
      entry.WriteInt32(0);
      entry.WriteInt32(i);
      WriteText(entry, u"");
      entry.WriteInt32(0);
      WriteEvaluationResult(entry, SEvaluationResult());
      Command(kMsgAutomaticEntry, entry, answer);
      answer.ReadInt32();
      answer.ReadInt32();
      std::u16string name;
      SEvaluationResult value;
      EXPECT_TRUE(bReadText(answer, &name));
      answer.ReadInt32();
      EXPECT_TRUE(ReadEvaluationResult(answer, &value));
      entries.emplace_back(name, value.text);
    }
    return entries;
  }

  // Sends a command and gives the answer's body.
  void Command(uint32_t number, CBinaryStream& request, CBinaryStream& answer) {
    ASSERT_TRUE(environment->bSend(number, &request));
    environment->Expect(number, answer);
  }

  void Resume(int32_t mode, const SDebugCodeLocation& location = SDebugCodeLocation()) {
    environment->Resume(mode, location);
  }

  // Evaluates a watch text: the evaluation result of the answer.
  SEvaluationResult Watch(const std::u16string& text, uint32_t options = 0) {
    SExpressionRequest request;
    request.expression = text;
    request.result.options = options;
    CBinaryStream body, answer;
    WriteExpressionRequest(body, request);
    Command(kMsgEvaluateWatch, body, answer);
    SExpressionRequest read;
    EXPECT_TRUE(ReadExpressionRequest(answer, &read));
    return read.result;
  }

  // The opcode byte of a statement of the session's code.
  uint8_t nOpcodeAt(int32_t statement) { return module->pByteCode()[module->nLineToOffset(uint32_t(statement))]; }

  sourcetest::CProcedureProject codeProject;
  CCodeModule* module = nullptr;
  CInterpreterHarness h;
  SThreadRecord thread;
  CDebugLink link{1};
  std::unique_ptr<debugtest::CFakeEnvironment> environment;
  std::atomic<bool> finished{false};

 private:
  std::u16string m_name;
  std::thread m_application;
  SInterpreterHooks m_saved{};
};

TEST(DebugSessionTest, BreakpointInspectionStepAndRun) {
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  EXPECT_FALSE(session.link.bSynchronised()) << "not before the first exchange";
  session.RunApplication(true);

  // Breakpoints come with the synchronisation at the start.
  CBinaryStream body, answer;
  session.environment->Expect(kMsgSyncBreakpoints, body);
  const SDebugCodeLocation second = LocationOf(session.h.block, 2);
  CBinaryStream set;
  set.WriteInt32(1);
  set.WriteInt32(0);
  WriteCodeLocation(set, second);
  session.Command(kMsgSetBreakpoint, set, answer);
  EXPECT_EQ(answer.ReadInt32(), 1u);
  EXPECT_EQ(answer.ReadInt32(), 0u);
  session.environment->bSend(kMsgResume);

  const SStopReport stop = session.ExpectStop();
  EXPECT_EQ(stop.stopCode, uint32_t(kStopBreakpoint));
  EXPECT_EQ(stop.location.statement, 2);
  EXPECT_EQ(stop.location.element, second.element);
  EXPECT_TRUE(session.link.bSynchronised()) << "the synchronisation at the start was served";
  EXPECT_TRUE(session.link.bStopped()) << "the application's thread is held at the breakpoint";

  CBinaryStream frames;
  frames.WriteInt32(0);
  frames.WriteInt32(0);
  session.Command(kMsgFrameCount, frames, answer);
  EXPECT_EQ(answer.ReadInt32(), 1u);
  EXPECT_EQ(answer.ReadInt32(), 1u);

  CBinaryStream frame;
  frame.WriteInt32(0);
  frame.WriteInt32(0);
  WriteText(frame, u"");
  WriteCodeLocation(frame, SDebugCodeLocation());
  session.Command(kMsgFrame, frame, answer);
  answer.ReadInt32();
  EXPECT_EQ(answer.ReadInt32(), 0u);
  std::u16string frameText;
  SDebugCodeLocation frameLocation;
  ASSERT_TRUE(bReadText(answer, &frameText));
  ASSERT_TRUE(ReadCodeLocation(answer, &frameLocation));
  EXPECT_EQ(frameLocation.statement, 2);
  EXPECT_EQ(frameLocation.element, second.element);

  const SEvaluationResult total = session.Watch(u"total", kOptionRawContent);
  EXPECT_EQ(total.text, u"1");
  EXPECT_EQ(total.flags & kEvaluated, kEvaluated);
  EXPECT_EQ(total.typeCode, kInt32);
  EXPECT_EQ(total.raw, (std::vector<uint8_t>{'1', 0}));
  EXPECT_EQ(session.Watch(u"Unknown").flags & kEvaluated, 0u);

  CBinaryStream variables;
  variables.WriteInt32(0);
  variables.WriteInt32(1);  // local variables
  variables.WriteInt32(0);
  session.Command(kMsgVariableCount, variables, answer);
  answer.ReadInt32();
  answer.ReadInt32();
  EXPECT_EQ(answer.ReadInt32(), 1u);
  CBinaryStream entry;
  entry.WriteInt32(0);
  entry.WriteInt32(0);
  WriteText(entry, u"");
  entry.WriteInt32(0);
  WriteEvaluationResult(entry, SEvaluationResult());
  session.Command(kMsgVariableEntry, entry, answer);
  answer.ReadInt32();
  EXPECT_EQ(answer.ReadInt32(), 0u);
  std::u16string name;
  ASSERT_TRUE(bReadText(answer, &name));
  EXPECT_EQ(name, u"Total");
  EXPECT_EQ(answer.ReadInt32(), 1u) << "a local variable";
  SEvaluationResult value;
  ASSERT_TRUE(ReadEvaluationResult(answer, &value));
  EXPECT_EQ(value.text, u"1");

  // A command the machine does not know comes back as it went.
  CBinaryStream unknown;
  unknown.WriteInt32(1);
  unknown.WriteInt32(2);
  session.Command(60, unknown, answer);
  EXPECT_EQ(answer.nSize(), 8u);
  EXPECT_EQ(answer.ReadInt32(), 1u);
  EXPECT_EQ(answer.ReadInt32(), 2u);

  session.Resume(kStepInto, stop.location);
  const SStopReport step = session.ExpectStop();
  EXPECT_EQ(step.stopCode, uint32_t(kStopStep));
  EXPECT_EQ(step.location.statement, 3);
  EXPECT_EQ(session.Watch(u"Total").text, u"2");

  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(session.h.nLocalInt32(0), 2);
  EXPECT_FALSE(session.link.bDropped());
  EXPECT_FALSE(session.link.bStopped()) << "the thread ran on";
}

TEST(DebugSessionTest, PauseStopsAtTheNextStatementAndEndEndsTheProgram) {
  gEndRequests = 0;
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  const SStopReport stop = session.PauseAtStart();
  EXPECT_EQ(stop.stopCode, uint32_t(kStopPause));
  EXPECT_EQ(stop.location.statement, 1);
  EXPECT_EQ(session.Watch(u"Total").text, u"0");
  session.environment->bSend(kMsgEndProgram);
  ASSERT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(gEndRequests, 1);
}

// A pause that arrived while listening rested is taken when listening
// resumes, before the one that resumed it goes on: the code it runs next
// stops at its first statement.
TEST(DebugSessionTest, APauseAskedWhileListeningRestsIsTakenAsListeningResumes) {
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  ASSERT_TRUE(session.link.bPauseListening());
  ASSERT_TRUE(session.environment->bSend(kMsgPause));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_FALSE(session.link.m_bStopAtNextLine) << "the listener rests";
  session.link.ResumeListening();
  EXPECT_TRUE(session.link.m_bStopAtNextLine) << "the pause was taken before the resumer went on";
  session.RunApplication();
  const SStopReport stop = session.ExpectStop();
  EXPECT_EQ(stop.stopCode, uint32_t(kStopPause));
  EXPECT_EQ(stop.location.statement, 1);
  session.Resume(kRun);
  EXPECT_TRUE(session.bApplicationEnded());
}

TEST(DebugSessionTest, ErrorIsReportedAndStopsWhereItWasRaised) {
  CSession session(kFailingSecondStatement);
  ASSERT_TRUE(session.bStart());
  session.RunApplication();
  CBinaryStream report;
  session.environment->Expect(kMsgErrorReport, report);
  EXPECT_EQ(report.ReadInt32(), 2u);
  report.ReadInt32();
  report.ReadInt32();
  report.ReadInt32();
  std::u16string text;
  std::vector<uint8_t> error;
  SDebugCodeLocation where;
  std::vector<SDebugCodeLocation> stack;
  ASSERT_TRUE(bReadText(report, &text));
  ASSERT_TRUE(bReadBytesField(report, &error));
  ASSERT_TRUE(ReadCodeLocation(report, &where));
  ASSERT_TRUE(ReadLocationList(report, &stack));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(where.statement, 2);
  EXPECT_EQ(stack.size(), 1u);

  CBinaryStream reply;
  reply.WriteInt32(2);
  reply.WriteInt32(1);
  reply.WriteInt32(0);
  reply.WriteInt32(kActionStop);
  WriteText(reply, u"");
  WriteBytesField(reply, {});
  WriteCodeLocation(reply, where);
  WriteLocationList(reply, {});
  session.environment->bSend(kMsgErrorReport, &reply);
  const SStopReport stop = session.ExpectStop();
  EXPECT_EQ(stop.stopCode, uint32_t(kStopError));
  EXPECT_EQ(stop.location.statement, 2);
  EXPECT_EQ(session.Watch(u"Total").text, u"1");
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
}

TEST(DebugSessionTest, StepOverACallShowsTheValueItReturned) {
  sourcetest::SProcedureSpec twice;
  twice.name = u"Twice";
  twice.nObjectLow = 1;
  twice.nMandatory = twice.nDeclared = 1;
  twice.locals = {{kInt32, 0}};
  twice.text = "OP_PUSH_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\nOP_ADD_INT\nOP_RETURN_VALUE\n";
  sourcetest::CProcedureProject project;
  project.Add(twice);
  ASSERT_TRUE(project.bBuild());
  const std::string code = ".line 1\n" + sourcetest::CallText("OP_PUSH_INT32 21\n", 1, 1) +
                           "OP_POP\n.line 2\nOP_INC_LOCAL_INT32 0\n.line 3\nOP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n";
  CSession session(code.c_str());
  project.Attach(session.h.context);
  ASSERT_TRUE(session.bStart());
  const SStopReport first = session.PauseAtStart();
  EXPECT_EQ(first.location.statement, 1);
  session.Resume(kStepOver, first.location);
  const SStopReport next = session.ExpectStop();
  EXPECT_EQ(next.location.statement, 2);

  // The statement's text names Total twice and a word the frame does not
  // know: Total joins the automatic list once, after it the return value.
  CBinaryStream statement, answer;
  statement.WriteInt32(0);
  statement.WriteInt32(0);
  WriteText(statement, u"Total = total + Twice(21) + Nothing");
  statement.WriteInt32(7);
  session.Command(kMsgStatement, statement, answer);
  answer.ReadInt32();
  answer.ReadInt32();
  std::u16string echoed;
  ASSERT_TRUE(bReadText(answer, &echoed));
  EXPECT_EQ(answer.ReadInt32(), 7u);

  CBinaryStream count;
  count.WriteInt32(0);
  count.WriteInt32(0);
  count.WriteInt32(0);
  session.Command(kMsgAutomaticCount, count, answer);
  answer.ReadInt32();
  answer.ReadInt32();
  ASSERT_EQ(answer.ReadInt32(), 2u) << "Total and the return value of the call";
  CBinaryStream entry;
  entry.WriteInt32(0);
  entry.WriteInt32(1);
  WriteText(entry, u"");
  entry.WriteInt32(0);
  WriteEvaluationResult(entry, SEvaluationResult());
  session.Command(kMsgAutomaticEntry, entry, answer);
  answer.ReadInt32();
  answer.ReadInt32();
  std::u16string name;
  ASSERT_TRUE(bReadText(answer, &name));
  EXPECT_EQ(name, u"Twice()");
  answer.ReadInt32();
  SEvaluationResult value;
  ASSERT_TRUE(ReadEvaluationResult(answer, &value));
  EXPECT_EQ(value.text, u"42");
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
}

// A function of a component called in the statement stepped over shows its
// result among the automatic expressions, named in the run's language and
// followed by "()"; a function the dictionary does not name shows nothing.
TEST(DebugSessionTest, StepOverAFunctionCallShowsItsNameAndResult) {
  struct SCase {
    int32_t language;
    uint32_t element;
    std::vector<std::pair<std::u16string, std::u16string>> entries;
  } const cases[] = {
      {12, 0, {{u"Double()", u"42"}}}, {4, 0, {{u"Twice()", u"42"}}}, {4, 1, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.language << "/" << c.element);
    dictionary_test::FakeComponent named(elementcalls::kTestComponent);
    named.AddFunction(named.Names(u"Double", u"Twice"));
    named.Seal();
    CLanguageDictionary dictionary;
    dictionary_test::RegisterAll(dictionary);
    dictionary.SetLanguageCode(c.language);
    elementcalls::CTestComponent component;
    const auto twice = [](CElementCallRecord* call, CComponentBase*, void** arguments) {
      elementcalls::ResultSlot(call).SetInt32(2 * elementcalls::Int32Argument(arguments, 0));
    };
    component.Add({{{0, kInt32}, 1}}, twice);
    component.Add({{{0, kInt32}, 1}}, twice);
    elementcalls::CTestComponent::gCurrent = &component;
    CComponentElementTable table(component, &dictionary, 0);
    const std::string code = ".line 1\nOP_PUSH_EMPTY\nOP_PUSH_INT32 21\nOP_PUSH_INT32 1\nOP_CALL_FUNCTION 9 " +
                             std::to_string(c.element) +
                             " 0 1 0\nOP_POP\n.line 2\nOP_INC_LOCAL_INT32 0\n.line 3\nOP_PUSH_LOCAL_INT32 0\n"
                             "OP_RETURN_VALUE\n";
    CSession session(code.c_str());
    session.h.context.m_pElementTable = &table;
    ASSERT_TRUE(session.bStart());
    const SStopReport first = session.PauseAtStart();
    session.Resume(kStepOver, first.location);
    EXPECT_EQ(session.ExpectStop().location.statement, 2);
    EXPECT_EQ(session.AutomaticEntries(), c.entries);
    session.Resume(kRun);
    ASSERT_TRUE(session.bApplicationEnded());
    session.h.context.m_pElementTable = nullptr;
    elementcalls::CTestComponent::gCurrent = nullptr;
  }
}

// Option 2 set to 1 keeps a thread from stopping while it runs
// error-handling code; any other value leaves every stop in force.
TEST(DebugSessionTest, NoStopInsideErrorHandlingCodeWhenTheDebuggerAsks) {
  struct SCase {
    uint32_t value;
    int32_t firstStop;
    const char16_t* total;
  } const cases[] = {{1, 4, u"1"}, {0, 2, u"0"}, {2, 2, u"0"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.value);
    CSession session(kStatementInAHandler);
    ASSERT_TRUE(session.bStart());
    session.RunApplication(true);
    session.SyncWith(2, c.value, {2, 4});
    const SStopReport stop = session.ExpectStop();
    EXPECT_EQ(stop.location.statement, c.firstStop);
    EXPECT_EQ(session.Watch(u"Total").text, c.total);
    session.Resume(kRun);
    if (c.firstStop == 2) {
      EXPECT_EQ(session.ExpectStop().location.statement, 4);
      session.Resume(kRun);
    }
    ASSERT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
  }
}

// A step into error-handling code goes on to the first statement after it.
TEST(DebugSessionTest, AStepThroughErrorHandlingCodeStopsAfterIt) {
  CSession session(kStatementInAHandler);
  ASSERT_TRUE(session.bStart());
  const SStopReport first = session.PauseAtStart();
  ASSERT_EQ(first.location.statement, 1);
  CBinaryStream option, answer;
  option.WriteInt32(0);
  option.WriteInt32(2);
  option.WriteInt32(1);
  session.Command(kMsgOption, option, answer);
  session.Resume(kStepInto, first.location);
  const SStopReport next = session.ExpectStop();
  EXPECT_EQ(next.location.statement, 4);
  EXPECT_EQ(session.Watch(u"Total").text, u"1");
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
}

// Command 43 of kind 1 moves the stopped thread on to the statement after
// the number given; a number with no statement after it moves nothing.
TEST(DebugSessionTest, TheStoppedThreadGoesOnFromTheStatementAsked) {
  struct SCase {
    int32_t number;
    int32_t answered;
    int32_t total;  // after the run
  } const cases[] = {{2, 2, 0}, {1, 1, 1}, {0, 0, 2}, {3, -1, 2}, {-1, -1, 2}, {INT32_MAX, -1, 2}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.number);
    CSession session(kThreeStatements);
    ASSERT_TRUE(session.bStart());
    ASSERT_EQ(session.PauseAtStart().location.statement, 1);
    CBinaryStream jump, answer;
    jump.WriteInt32(0);
    jump.WriteInt32(1);
    WriteText(jump, u"");
    jump.WriteInt32(uint32_t(c.number));
    session.Command(kMsgStatement, jump, answer);
    EXPECT_EQ(answer.ReadInt32(), 1u);
    EXPECT_EQ(answer.ReadInt32(), 1u);
    std::u16string text;
    ASSERT_TRUE(bReadText(answer, &text));
    EXPECT_EQ(int32_t(answer.ReadInt32()), c.answered);
    // The frame shows where the thread goes on from, also once the thread
    // is selected again.
    const auto statementShown = [&] {
      CBinaryStream frame, described;
      frame.WriteInt32(0);
      frame.WriteInt32(0);
      WriteText(frame, u"");
      WriteCodeLocation(frame, SDebugCodeLocation());
      session.Command(kMsgFrame, frame, described);
      described.ReadInt32();
      described.ReadInt32();
      SDebugCodeLocation at;
      std::u16string name;
      return bReadText(described, &name) && ReadCodeLocation(described, &at) ? int32_t(at.statement) : -2;
    };
    const int32_t expected = c.answered < 0 ? 1 : c.number + 1;
    EXPECT_EQ(statementShown(), expected);
    CBinaryStream select, selected;
    select.WriteInt32(0);
    select.WriteInt32(0);
    session.Command(kMsgSelectThread, select, selected);
    EXPECT_EQ(statementShown(), expected);
    session.Resume(kRun);
    ASSERT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), c.total);
  }
}

// A line table whose offset for the statement asked lies outside the code
// (10 bytes, its last an end that takes no value) moves nothing: the
// thread goes on from where it stopped.
TEST(DebugSessionTest, AStatementOffsetOutsideTheCodeMovesNothing) {
  constexpr const char* kThreeCounts = R"(
  .line 1
    OP_INC_LOCAL_INT32 0
  .line 2
    OP_INC_LOCAL_INT32 0
  .line 3
    OP_INC_LOCAL_INT32 0
    OP_RETURN
)";
  struct SCase {
    uint32_t nOffset;
    int32_t answered;
    int32_t total;  // after the run
  } const cases[] = {{6, 1, 1}, {9, 1, 0}, {10, -1, 3}, {11, -1, 3}, {0xFFFFFFFF, -1, 3}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nOffset);
    CSession session(kThreeCounts);
    ASSERT_TRUE(session.bStart());
    ASSERT_EQ(session.PauseAtStart().location.statement, 1);
    for (SLineEntry& entry : session.h.block.lines)
      if (entry.nLine == 2) entry.nOffset = c.nOffset;
    CBinaryStream jump, answer;
    jump.WriteInt32(0);
    jump.WriteInt32(1);
    WriteText(jump, u"");
    jump.WriteInt32(1);
    session.Command(kMsgStatement, jump, answer);
    answer.ReadInt32();
    answer.ReadInt32();
    std::u16string text;
    ASSERT_TRUE(bReadText(answer, &text));
    EXPECT_EQ(int32_t(answer.ReadInt32()), c.answered);
    session.Resume(kRun);
    ASSERT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), c.total);
  }
}

// A thread stopped by an error stays where the error left it.
TEST(DebugSessionTest, AThreadStoppedByAnErrorDoesNotMove) {
  CSession session(kFailingSecondStatement);
  ASSERT_TRUE(session.bStart());
  session.RunApplication();
  CBinaryStream report;
  session.environment->Expect(kMsgErrorReport, report);
  CBinaryStream reply;
  reply.WriteInt32(2);
  reply.WriteInt32(1);
  reply.WriteInt32(0);
  reply.WriteInt32(kActionStop);
  WriteText(reply, u"");
  WriteBytesField(reply, {});
  WriteCodeLocation(reply, SDebugCodeLocation());
  WriteLocationList(reply, {});
  session.environment->bSend(kMsgErrorReport, &reply);
  ASSERT_EQ(session.ExpectStop().stopCode, uint32_t(kStopError));
  CBinaryStream jump, answer;
  jump.WriteInt32(0);
  jump.WriteInt32(1);
  WriteText(jump, u"");
  jump.WriteInt32(0);
  session.Command(kMsgStatement, jump, answer);
  answer.ReadInt32();
  answer.ReadInt32();
  std::u16string text;
  ASSERT_TRUE(bReadText(answer, &text));
  EXPECT_EQ(int32_t(answer.ReadInt32()), -1);
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(session.h.nLocalInt32(0), 1);
}

// A second application thread, named, with code of its own.
class CWorker {
 public:
  explicit CWorker(const char* code) {
    h.AddLocal(kInt32)->m_name.nAssignWideZ(u"Total");
    EXPECT_NE(sourcetest::pRunFromStore(h, codeProject, code, kWorkerCode), nullptr);
    h.context.m_pThread = &thread;
    thread.m_pCurrentContext = &h.context;
    thread.m_name = u"Worker";
  }
  ~CWorker() {
    if (m_runner.joinable()) m_runner.join();
  }
  void Run() {
    m_runner = std::thread([this] {
      h.Execute();
      finished = true;
    });
  }
  bool bEnded() {
    for (int i = 0; i < 200 && !finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    return finished;
  }

  sourcetest::CProcedureProject codeProject;
  CInterpreterHarness h;
  SThreadRecord thread;
  std::atomic<bool> finished{false};

 private:
  std::thread m_runner;
};

// The main thread stops at a breakpoint, the worker reaches one while it is
// served and parks: both are in the thread list.
struct STwoStoppedThreads {
  STwoStoppedThreads() : session(kThreeStatements), worker(kWorkerStatements) {
    session.thread.m_name = u"Main";
    EXPECT_TRUE(session.bStart());
    session.link.AddCodeStore(&worker.codeProject.store);
    session.RunApplication(true);
    CBinaryStream body;
    session.environment->Expect(kMsgSyncBreakpoints, body);
    session.SetBreakpoint(LocationOf(session.h.block, 2));
    session.SetBreakpoint(LocationOf(worker.h.block, 2));
    session.environment->bSend(kMsgResume);
    EXPECT_EQ(session.ExpectStop().location.statement, 2);
    worker.Run();
    EXPECT_EQ(session.nThreadsOnceThere(2), 2u);
  }
  // The worker's code goes first.
  ~STwoStoppedThreads() { session.link.ForgetCodeStore(&worker.codeProject.store); }
  void RunBoth() {
    session.Resume(kRun);
    EXPECT_TRUE(session.bApplicationEnded());
    EXPECT_TRUE(worker.bEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
    EXPECT_EQ(worker.h.nLocalInt32(0), 4);
  }

  CSession session;
  CWorker worker;
};

// Command 33 names the threads of the list by index; other kinds and
// indexes past the list keep what was asked.
TEST(DebugSessionTest, TheThreadListDescribesEveryHeldThread) {
  STwoStoppedThreads run;
  struct SCase {
    uint32_t kind, index;
    const char16_t* name;
    uint32_t first, second;
  } const cases[] = {
      {0, 0, u"Main", 1, 0}, {1, 1, u"Worker", 1, 0}, {2, 1, u"asked", 7, 8}, {0, 2, u"asked", 7, 8},
      {0, UINT32_MAX, u"asked", 7, 8},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.index);
    CBinaryStream request, answer;
    request.WriteInt32(0);
    request.WriteInt32(c.kind);
    request.WriteInt32(c.index);
    WriteText(request, u"asked");
    for (uint32_t word : {7u, 8u, 9u, 10u, 11u}) request.WriteInt32(word);
    WriteText(request, u"last");
    run.session.Command(kMsgThreadDescription, request, answer);
    EXPECT_EQ(answer.ReadInt32(), 1u);
    EXPECT_EQ(answer.ReadInt32(), c.kind);
    EXPECT_EQ(answer.ReadInt32(), c.index);
    std::u16string name, last;
    ASSERT_TRUE(bReadText(answer, &name));
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(answer.ReadInt32(), c.first);
    EXPECT_EQ(answer.ReadInt32(), c.second);
    for (uint32_t word : {9u, 10u, 11u}) EXPECT_EQ(answer.ReadInt32(), word);
    ASSERT_TRUE(bReadText(answer, &last));
    EXPECT_EQ(last, u"last");
  }
  EXPECT_EQ(run.session.Words(kMsgSelectedThread, {0}, 2)[1], 0u);
  run.RunBoth();
}

// Command 35 with mode 0 and a parked thread hands the stop to it once the
// answer is sent; the thread of the stop, another mode or an index past the
// list change nothing.
TEST(DebugSessionTest, TheDebuggerSwitchesToAParkedThread) {
  STwoStoppedThreads run;
  CSession& session = run.session;
  struct SCase {
    uint32_t index, mode;
  } const stays[] = {{0, 0}, {1, 1}, {2, 0}, {UINT32_MAX, 0}};
  for (const SCase& c : stays) {
    EXPECT_EQ(session.Words(kMsgSwitchThread, {c.index, c.mode}, 3), (std::vector<uint32_t>{1, c.index, c.mode}));
    EXPECT_EQ(session.Watch(u"Total").text, u"1") << "the main thread still serves";
  }
  EXPECT_EQ(session.Words(kMsgSwitchThread, {1, 0}, 3), (std::vector<uint32_t>{1, 1, 0}));
  // The worker serves without a stop report of its own.
  EXPECT_EQ(session.Watch(u"Total").text, u"3");
  EXPECT_EQ(session.Words(kMsgSelectedThread, {0}, 2)[1], 1u);
  EXPECT_EQ(session.Words(kMsgFrameCount, {0}, 2)[1], 1u);
  run.RunBoth();
}

// Selecting a thread shows its frames; a step runs the stopped thread alone
// and the parked one waits for the run of every thread.
TEST(DebugSessionTest, ASelectedThreadIsInspectedAndAStepLeavesTheOthersParked) {
  STwoStoppedThreads run;
  CSession& session = run.session;
  EXPECT_EQ(session.Words(kMsgSelectThread, {1}, 2), (std::vector<uint32_t>{1, 1}));
  EXPECT_EQ(session.Watch(u"Total").text, u"3");
  EXPECT_EQ(session.Words(kMsgSelectThread, {5}, 2)[1], 5u);
  EXPECT_EQ(session.Words(kMsgSelectedThread, {0}, 2)[1], 1u) << "an index past the list selects nothing";
  CBinaryStream jump, answer;
  jump.WriteInt32(0);
  jump.WriteInt32(1);
  WriteText(jump, u"");
  jump.WriteInt32(0);
  session.Command(kMsgStatement, jump, answer);
  answer.ReadInt32();
  answer.ReadInt32();
  std::u16string text;
  ASSERT_TRUE(bReadText(answer, &text));
  EXPECT_EQ(int32_t(answer.ReadInt32()), -1) << "only the stopped thread moves";
  EXPECT_EQ(session.Words(kMsgSelectThread, {0}, 2)[1], 0u);
  EXPECT_EQ(session.Watch(u"Total").text, u"1");

  session.Resume(kStepInto, LocationOf(session.h.block, 2));
  EXPECT_EQ(session.ExpectStop().location.statement, 3);
  EXPECT_EQ(session.Watch(u"Total").text, u"2");
  EXPECT_FALSE(run.worker.finished);
  EXPECT_EQ(session.nThreadsOnceThere(2), 2u);
  run.RunBoth();
}

// A thread that steps off its end leaves the others parked; the debugger
// ending the program then lets them run on to see the end.
TEST(DebugSessionTest, ParkedThreadsRunOnWhenTheDebuggerEndsTheProgramDuringAStep) {
  STwoStoppedThreads run;
  CSession& session = run.session;
  session.Resume(kStepInto, LocationOf(session.h.block, 2));
  EXPECT_EQ(session.ExpectStop().location.statement, 3);
  session.Resume(kStepInto, LocationOf(session.h.block, 3));
  ASSERT_TRUE(session.bApplicationEnded());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(run.worker.finished) << "parked behind the step";
  session.environment->bSend(kMsgEndProgram);
  EXPECT_TRUE(run.worker.bEnded());
  EXPECT_EQ(run.worker.h.nLocalInt32(0), 4);
}

// A thread that steps off its end leaves the others parked until the link
// hears of that thread's end; the end of another thread changes nothing.
TEST(DebugSessionTest, TheEndOfTheSteppingThreadLetsTheParkedThreadsRunOn) {
  STwoStoppedThreads run;
  CSession& session = run.session;
  session.Resume(kStepInto, LocationOf(session.h.block, 2));
  EXPECT_EQ(session.ExpectStop().location.statement, 3);
  session.Resume(kStepInto, LocationOf(session.h.block, 3));
  ASSERT_TRUE(session.bApplicationEnded());
  SThreadRecord other;
  session.link.ThreadEnded(&other);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(run.worker.finished) << "parked behind the step";
  session.link.ThreadEnded(&session.thread);
  EXPECT_TRUE(run.worker.bEnded());
  EXPECT_EQ(run.worker.h.nLocalInt32(0), 4);
}

// The end of the stepping thread ends its step: a later thread given the
// same record runs on without stopping.
TEST(DebugSessionTest, AStepEndsWithItsThread) {
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  session.PauseAtStart();
  for (int32_t statement : {1, 2}) {
    session.Resume(kStepInto, LocationOf(session.h.block, statement));
    EXPECT_EQ(session.ExpectStop().location.statement, statement + 1);
  }
  session.Resume(kStepInto, LocationOf(session.h.block, 3));
  ASSERT_TRUE(session.bApplicationEnded());
  session.link.ThreadEnded(&session.thread);
  CWorker later(kWorkerStatements);
  later.h.context.m_pThread = &session.thread;
  session.thread.m_pCurrentContext = &later.h.context;
  later.Run();
  const bool ended = later.bEnded();
  if (!ended) session.environment.reset();  // a stop waits for the debugger
  ASSERT_TRUE(ended) << "stopped for the step of the thread that ended";
  EXPECT_EQ(later.h.nLocalInt32(0), 4);
}

// A step that leaves its code stops at the next statement the thread runs,
// also in another code of the same element whose statement has the number
// of the one the step began at.
TEST(DebugSessionTest, AStepStopsInAnotherCodeOfTheSameElement) {
  constexpr uint32_t kOtherCodeId = 0x00020001;
  constexpr const char* kFromStatementThree = R"(
  .line 3
    OP_INC_LOCAL_INT32 0
  .line 4
    OP_PUSH_LOCAL_INT32 0
    OP_RETURN_VALUE
)";
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  session.PauseAtStart();
  for (int32_t statement : {1, 2}) {
    session.Resume(kStepInto, LocationOf(session.h.block, statement));
    EXPECT_EQ(session.ExpectStop().location.statement, statement + 1);
  }
  session.Resume(kStepInto, LocationOf(session.h.block, 3));
  ASSERT_TRUE(session.bApplicationEnded());
  // The thread then runs the other code, at the same depth.
  sourcetest::CProcedureProject other;
  session.h.block.lines.clear();
  ASSERT_NE(sourcetest::pRunFromStore(session.h, other, kFromStatementThree, kSessionCode, kOtherCodeId), nullptr);
  session.finished = false;
  session.RunApplication();
  const SStopReport stop = session.ExpectStop();
  EXPECT_EQ(stop.location, LocationOf(session.h.block, 3));
  EXPECT_EQ(stop.location.first, int32_t(kOtherCodeId));
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(session.h.nLocalInt32(0), 3);
}

// A location of code in a store: element, code identifier, statement.
SDebugCodeLocation StoredLocation(uint32_t object, int32_t statement) {
  SDebugCodeLocation location;
  location.version = 1;
  location.element = object;
  location.first = int32_t(kCodeId);
  location.second = 0;
  location.statement = int16_t(statement);
  return location;
}

// Breakpoints go into the code: the statement's opcode byte becomes the
// breakpoint opcode and comes back when the breakpoint is removed; one on
// code that is not loaded waits in the store; a store that opens later
// takes those asked before; the end of the link takes them all back, from
// every store it still knows.
TEST(DebugSessionTest, BreakpointsArePatchedIntoTheCodeAndTakenBackAtTheEnd) {
  CSession session(kThreeStatements);
  const uint8_t original2 = session.nOpcodeAt(2), original3 = session.nOpcodeAt(3);
  ASSERT_TRUE(session.bStart());
  session.RunApplication(true);
  CBinaryStream body;
  session.environment->Expect(kMsgSyncBreakpoints, body);
  session.SetBreakpoint(LocationOf(session.h.block, 2));
  session.SetBreakpoint(LocationOf(session.h.block, 3));
  EXPECT_EQ(session.nOpcodeAt(2), 76);
  EXPECT_EQ(session.nOpcodeAt(3), 76);
  CBinaryStream remove, echoed;
  remove.WriteInt32(1);
  remove.WriteInt32(0);
  WriteCodeLocation(remove, LocationOf(session.h.block, 3));
  const std::vector<uint8_t> asked(remove.pData(), remove.pData() + remove.nSize());
  session.Command(kMsgRemoveBreakpoint, remove, echoed);
  EXPECT_EQ(std::vector<uint8_t>(echoed.pData(), echoed.pData() + echoed.nSize()), asked);
  EXPECT_EQ(session.nOpcodeAt(3), original3);
  // Code not loaded: the request waits, once however often it is asked.
  // The answer gives back the request's value and location.
  CBinaryStream set, answer;
  set.WriteInt32(1);
  set.WriteInt32(7);
  WriteCodeLocation(set, StoredLocation(99, 1));
  session.Command(kMsgSetBreakpoint, set, answer);
  EXPECT_EQ(answer.ReadInt32(), 1u);
  EXPECT_EQ(answer.ReadInt32(), 7u);
  SDebugCodeLocation given;
  ASSERT_TRUE(ReadCodeLocation(answer, &given));
  EXPECT_EQ(given, StoredLocation(99, 1));
  session.SetBreakpoint(StoredLocation(99, 1));
  EXPECT_EQ(session.codeProject.store.nPendingBreakpoints(), 1u);
  // Two stores open after the breakpoints were asked; the link forgets one.
  sourcetest::CProcedureProject later, closed;
  CInterpreterHarness laterCode, closedCode;
  CCodeModule* laterModule = sourcetest::pRunFromStore(laterCode, later, kThreeStatements, 99);
  CCodeModule* closedModule = sourcetest::pRunFromStore(closedCode, closed, kThreeStatements, 99);
  ASSERT_TRUE(laterModule && closedModule);
  session.link.AddCodeStore(&later.store);
  session.link.AddCodeStore(&closed.store);
  const auto opcodeOf = [](CCodeModule* module, uint32_t line) {
    return module->pByteCode()[module->nLineToOffset(line)];
  };
  EXPECT_EQ(opcodeOf(laterModule, 1), 76);
  EXPECT_EQ(opcodeOf(closedModule, 1), 76);
  session.link.ForgetCodeStore(&closed.store);
  session.environment->bSend(kMsgResume);

  // The machine stops on the patched statement, then runs what it replaced.
  const SStopReport stop = session.ExpectStop();
  EXPECT_EQ(stop.stopCode, uint32_t(kStopBreakpoint));
  EXPECT_EQ(stop.location, LocationOf(session.h.block, 2));
  EXPECT_EQ(session.nOpcodeAt(2), 76);
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(session.h.nLocalInt32(0), 2);

  session.link.Stop();
  EXPECT_EQ(session.nOpcodeAt(2), original2);
  EXPECT_EQ(session.codeProject.store.nPendingBreakpoints(), 0u);
  EXPECT_EQ(opcodeOf(laterModule, 1), original2);
  EXPECT_EQ(opcodeOf(closedModule, 1), 76) << "a store the link forgot is not touched";
}

// A run to a statement stops there once: its stop leaves the code at the
// stop, unless a breakpoint of the debugger is on the same statement.
TEST(DebugSessionTest, ARunToStopsOnceAtItsStatement) {
  for (const bool breakpointThere : {false, true}) {
    SCOPED_TRACE(breakpointThere ? "a breakpoint on the statement" : "no breakpoint");
    CSession session(kThreeStatements);
    const uint8_t original3 = session.nOpcodeAt(3);
    ASSERT_TRUE(session.bStart());
    if (breakpointThere) {
      session.RunApplication(true);
      session.SyncWith(2, 0, {1, 3});
      EXPECT_EQ(session.ExpectStop().location.statement, 1);
    } else {
      EXPECT_EQ(session.PauseAtStart().location.statement, 1);
    }
    session.Resume(kRunTo, LocationOf(session.h.block, 3));
    const SStopReport stop = session.ExpectStop();
    EXPECT_EQ(stop.location.statement, 3);
    EXPECT_EQ(stop.stopCode, uint32_t(kStopBreakpoint));
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
    EXPECT_EQ(session.nOpcodeAt(3), breakpointThere ? 76 : original3);
    session.Resume(kRun);
    ASSERT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
  }
}

// A run to a statement that holds a breakpoint keeps its stop when the
// breakpoint is removed before the statement is reached; the stop leaves
// the code once reached.
TEST(DebugSessionTest, ARunToKeepsItsStopWhenTheBreakpointThereIsRemoved) {
  CSession session(kThreeStatements);
  CWorker worker(kWorkerStatements);
  const SDebugCodeLocation target = LocationOf(worker.h.block, 3);
  const auto workerOpcode = [&] {
    CCodeModule* module = worker.h.block.pModule;
    return module->pByteCode()[module->nLineToOffset(3)];
  };
  const uint8_t original = workerOpcode();
  ASSERT_TRUE(session.bStart());
  session.link.AddCodeStore(&worker.codeProject.store);
  session.RunApplication(true);
  CBinaryStream body, echoed;
  session.environment->Expect(kMsgSyncBreakpoints, body);
  session.SetBreakpoint(LocationOf(session.h.block, 1));
  session.SetBreakpoint(target);
  session.environment->bSend(kMsgResume);
  EXPECT_EQ(session.ExpectStop().location.statement, 1);
  session.Resume(kRunTo, target);
  ASSERT_TRUE(session.bApplicationEnded());
  session.link.ThreadEnded(&session.thread);
  // The debugger removes the breakpoint while the application runs.
  ASSERT_TRUE(session.environment->bSend(kMsgSyncBreakpoints));
  session.environment->Expect(kMsgSyncBreakpoints, body);
  CBinaryStream remove;
  remove.WriteInt32(1);
  remove.WriteInt32(0);
  WriteCodeLocation(remove, target);
  session.Command(kMsgRemoveBreakpoint, remove, echoed);
  session.environment->bSend(kMsgResume);
  EXPECT_EQ(workerOpcode(), 76);
  worker.Run();
  const SStopReport stop = session.ExpectStop();
  EXPECT_EQ(stop.location, target);
  EXPECT_EQ(workerOpcode(), original);
  session.Resume(kRun);
  ASSERT_TRUE(worker.bEnded());
  EXPECT_EQ(worker.h.nLocalInt32(0), 4);
  session.link.ForgetCodeStore(&worker.codeProject.store);
}

// A run to code that is not loaded waits in the store as a breakpoint
// would, and is taken back at the next stop.
TEST(DebugSessionTest, ARunToCodeNotLoadedWaitsUntilTheNextStop) {
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  session.RunApplication(true);
  session.SyncWith(2, 0, {1, 3});
  EXPECT_EQ(session.ExpectStop().location.statement, 1);
  session.Resume(kRunTo, StoredLocation(99, 4));
  const auto waiting = [&] { EXPECT_EQ(session.codeProject.store.nPendingBreakpoints(), 1u); };
  EXPECT_EQ(session.ExpectStop(waiting).location.statement, 3);
  EXPECT_EQ(session.codeProject.store.nPendingBreakpoints(), 0u);
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
}

std::string FileBytes(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("<none>");
}

using DebugSessionFileTest = TemporaryDeviceRoot;

// Command 62 of kind 1 writes the value's content into the file named,
// replacing what was there; other kinds and unknown names write nothing.
TEST_F(DebugSessionFileTest, AValueIsSavedIntoTheFileNamed) {
  {
    std::ofstream existing(Host("existing.bin"), std::ios::binary);
    existing << "longer content";
  }
  struct SCase {
    uint32_t kind;
    const char16_t* expression;
    const char* file;
    std::string content;
  } const cases[] = {
      {1, u"Total", "value.bin", std::string("0\0", 2)},
      {1, u"Total", "existing.bin", std::string("0\0", 2)},
      {1, u"Unknown", "unknown.bin", "<none>"},
      {0, u"Total", "kind0.bin", "<none>"},
      {2, u"Total", "kind2.bin", "<none>"},
  };
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  session.PauseAtStart();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.file);
    const std::u16string name = platform::DevicePathFromHost(Host(c.file));
    CBinaryStream request, answer;
    request.WriteInt32(0);
    WriteText(request, c.expression);
    request.WriteInt32(c.kind);
    WriteText(request, name);
    request.WriteInt32(5);
    request.WriteInt32(6);
    request.WriteInt64(0x123456789ull);
    session.Command(kMsgSaveValue, request, answer);
    std::u16string expression, file;
    EXPECT_EQ(answer.ReadInt32(), 1u);
    ASSERT_TRUE(bReadText(answer, &expression));
    EXPECT_EQ(expression, c.expression);
    EXPECT_EQ(answer.ReadInt32(), c.kind);
    ASSERT_TRUE(bReadText(answer, &file));
    EXPECT_EQ(file, name);
    EXPECT_EQ(answer.ReadInt32(), 5u);
    EXPECT_EQ(answer.ReadInt32(), 6u);
    EXPECT_EQ(answer.ReadInt64(), 0x123456789ull);
    EXPECT_TRUE(bReadsComplete(answer));
    EXPECT_EQ(FileBytes(Host(c.file)), c.content);
  }
  session.Resume(kRun);
  ASSERT_TRUE(session.bApplicationEnded());
}

// A value file that cannot be written in full fails the command as a
// damaged request does: the peer is dropped and the application goes on.
TEST_F(DebugSessionFileTest, AValueFileNotWrittenInFullFailsTheCommand) {
  static platform::FileSystemCalls oneByteThenFull = platform::HostFileSystemCalls();
  oneByteThenFull.pwrite = [](int fd, const void* buffer, size_t count, off_t offset) -> ssize_t {
    return offset == 0 ? platform::HostFileSystemCalls().pwrite(fd, buffer, count > 1 ? 1 : count, offset) : 0;
  };
  struct SCase {
    const char* what;
    const char* file;
    bool full;
    std::string content;
  } const cases[] = {
      {"folder missing", "missing/value.bin", false, "<none>"},
      {"storage full after one byte", "short.bin", true, "0"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CSession session(kThreeStatements);
    ASSERT_TRUE(session.bStart());
    session.PauseAtStart();
    CBinaryStream request;
    request.WriteInt32(0);
    WriteText(request, u"Total");
    request.WriteInt32(1);
    WriteText(request, platform::DevicePathFromHost(Host(c.file)));
    request.WriteInt32(0);
    request.WriteInt32(0);
    request.WriteInt64(0);
    {
      std::optional<platform::ScopedFileSystemCalls> faults;
      if (c.full) faults.emplace(oneByteThenFull);
      session.environment->bSend(kMsgSaveValue, &request);
      for (int i = 0; i < 200 && !session.link.bDropped(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(session.link.bDropped());
    EXPECT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
    EXPECT_EQ(FileBytes(Host(c.file)), c.content);
  }
}

// A peer that goes while a thread is parked lets every thread run on.
TEST(DebugSessionTest, AParkedThreadRunsOnWhenThePeerGoes) {
  STwoStoppedThreads run;
  shutdown(run.session.environment->nPeer(), SHUT_RDWR);
  EXPECT_TRUE(run.session.bApplicationEnded());
  EXPECT_TRUE(run.worker.bEnded());
  EXPECT_EQ(run.worker.h.nLocalInt32(0), 4);
  EXPECT_TRUE(run.session.link.bDropped());
}

// A peer that goes at the notice that no compiler evaluates expressions is
// dropped before any stop report: the application runs on.
TEST(DebugSessionTest, APeerGoneAtTheNoCompilerNoticeLetsTheApplicationRun) {
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  session.environment->bSend(kMsgPause);
  for (int i = 0; i < 200 && !session.link.m_bStopAtNextLine; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  session.RunApplication();
  CBinaryStream body;
  session.environment->Expect(kMsgNoCompiler, body);
  shutdown(session.environment->nPeer(), SHUT_RDWR);
  EXPECT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(session.h.nLocalInt32(0), 2);
  EXPECT_TRUE(session.link.bDropped());
}

// The code exchange's question about a code location is answered with the
// word 4 and the location asked about: during a stop, and in the exchange
// the development environment opens with 29 while the application runs,
// which lasts until 5.
TEST(DebugSessionTest, TheCodeExchangeQuestionGivesTheLocationBack) {
  for (const bool inStop : {true, false}) {
    SCOPED_TRACE(inStop ? "during a stop" : "in the exchange opened while running");
    CSession session(kThreeStatements);
    ASSERT_TRUE(session.bStart());
    CBinaryStream opened;
    if (inStop) {
      session.PauseAtStart();
    } else {
      ASSERT_TRUE(session.environment->bSend(kMsgCodeExchange));
      session.environment->Expect(kMsgCodeExchange, opened);
    }
    SDebugCodeLocation asked;
    asked.version = 1;
    asked.element = int64_t(0x123456789abLL);
    asked.first = 3;
    asked.second = 9;
    asked.statement = 2;
    asked.name = u"Order.Total";
    CBinaryStream request, answer;
    request.WriteInt32(0);
    request.WriteInt32(5);
    WriteCodeLocation(request, asked);
    session.Command(kMsgCodeExchange, request, answer);
    EXPECT_EQ(answer.ReadInt32(), 1u);
    EXPECT_EQ(answer.ReadInt32(), 4u);
    SDebugCodeLocation given;
    ASSERT_TRUE(ReadCodeLocation(answer, &given));
    EXPECT_EQ(given, asked);
    EXPECT_FALSE(session.link.bDropped());
    if (inStop) {
      session.Resume(kRun);
    } else {
      ASSERT_TRUE(session.environment->bSend(kMsgResume));
      session.PauseAtStart();
      session.Resume(kRun);
    }
    ASSERT_TRUE(session.bApplicationEnded());
  }
}

// The replacement of the session's code: three statements of its own
// procedure (Total counts to 3 by the second), with one local declared,
// written as a code file behind its file header. Gives the new code's length.
constexpr const char* kNewer =
    ".line 1\nOP_INC_LOCAL_INT32 0\nOP_INC_LOCAL_INT32 0\nOP_INC_LOCAL_INT32 0\n.line 2\nOP_PUSH_LOCAL_INT32 0\n"
    "OP_RETURN_VALUE\n";
uint32_t nWriteNewerCode(const std::string& hostPath) {
  sourcetest::CProcedureProject newer;
  sourcetest::SProcedureSpec spec = sourcetest::Procedure(u"Go", u"Main", kSessionCode, kNewer);
  spec.bWithLines = true;
  spec.locals = {{kInt32, 0}};
  newer.Add(spec);
  CBinaryStream directory;
  SAssembledCode assembled;
  std::string error;
  if (!newer.bWriteDirectory(&directory) || !bAssemble(kNewer, 600, &assembled, &error)) return 0;
  std::ofstream file(hostPath, std::ios::binary);
  file << std::string(20, 'H');
  file.write(reinterpret_cast<const char*>(directory.pData()), directory.nSize());
  return assembled.nCodeSize;
}

// Command 30 replaces the code at the location from its file, during a stop
// and in the code exchange opened while the application runs; it is
// answered without a body. The request's kind reaches the store: kind 2
// reads the variable tables again, other kinds keep them. Code that is not
// loaded stays as it is.
TEST_F(DebugSessionFileTest, TheCodeReloadReplacesTheCodeFromItsFile) {
  const uint32_t newLength = nWriteNewerCode(Host("code.wdl"));
  ASSERT_NE(newLength, 0u);
  struct SCase {
    const char* what;
    bool inStop;
    uint32_t kind;
    uint32_t object;
    bool replaced;
    size_t locals;  // the module's variable table afterwards
  } const cases[] = {
      {"during a stop, the tables read again", true, 2, kSessionCode, true, 1},
      {"during a stop, the tables kept", true, 1, kSessionCode, true, 0},
      {"in the exchange, the tables kept", false, 1, kSessionCode, true, 0},
      {"in the exchange, the tables read again", false, 2, kSessionCode, true, 1},
      {"code not loaded", true, 2, 99, false, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CSession session(kThreeStatements);
    session.codeProject.pEntry(kSessionCode)->source->filePath = platform::DevicePathFromHost(Host("code.wdl"));
    const uint32_t oldLength = session.module->nCodeLength();
    ASSERT_NE(oldLength, newLength);
    ASSERT_EQ(session.module->Locals().size(), 0u);
    ASSERT_TRUE(session.bStart());
    CBinaryStream opened;
    if (c.inStop) {
      session.PauseAtStart();
    } else {
      ASSERT_TRUE(session.environment->bSend(kMsgCodeExchange));
      session.environment->Expect(kMsgCodeExchange, opened);
    }
    CBinaryStream request, answer;
    request.WriteInt32(0);
    request.WriteInt32(c.kind);
    WriteCodeLocation(request, StoredLocation(c.object, 2));
    session.Command(kMsgReloadCode, request, answer);
    EXPECT_EQ(answer.nSize(), 0u);
    EXPECT_FALSE(session.link.bDropped());
    EXPECT_EQ(session.module->nCodeLength(), c.replaced ? newLength : oldLength);
    EXPECT_EQ(session.module->Locals().size(), c.locals);
    if (!c.inStop) {
      ASSERT_TRUE(session.environment->bSend(kMsgResume));
      session.PauseAtStart();
    }
    session.Resume(kRun);
    ASSERT_TRUE(session.bApplicationEnded());
  }
}

// Code replaced while a breakpoint of the debugger is in it: the stopped
// thread goes on in the old bytes, given back as they were compiled, and
// the breakpoint is in the new code, where the next run stops. Patches of
// the old bytes are gone; the end of the link takes the new one back.
TEST_F(DebugSessionFileTest, ABreakpointIsPutIntoTheCodeReloadedDuringAStop) {
  ASSERT_NE(nWriteNewerCode(Host("code.wdl")), 0u);
  for (const uint32_t kind : {2u, 1u}) {
    SCOPED_TRACE(kind);
    CSession session(kThreeStatements);
    session.codeProject.pEntry(kSessionCode)->source->filePath = platform::DevicePathFromHost(Host("code.wdl"));
    CCodeModule* module = session.module;
    const uint8_t* oldCode = module->pByteCode();
    const uint32_t oldOffset = uint32_t(module->nLineToOffset(2));
    const uint8_t oldOriginal = oldCode[oldOffset];
    ASSERT_TRUE(session.bStart());
    session.RunApplication(true);
    session.SyncWith(2, 0, {2});
    const SStopReport first = session.ExpectStop();
    EXPECT_EQ(first.location.statement, 2);
    EXPECT_EQ(oldCode[oldOffset], 76);

    CBinaryStream request, answer;
    request.WriteInt32(0);
    request.WriteInt32(kind);
    WriteCodeLocation(request, StoredLocation(kSessionCode, 2));
    session.Command(kMsgReloadCode, request, answer);
    ASSERT_NE(module->pByteCode(), oldCode);
    const uint32_t newOffset = uint32_t(module->nLineToOffset(2));
    ASSERT_NE(newOffset, oldOffset);
    EXPECT_EQ(oldCode[oldOffset], oldOriginal) << "the old bytes are given back clean";
    EXPECT_EQ(module->pFindPatch(oldOffset), nullptr);
    EXPECT_EQ(module->pByteCode()[newOffset], 76);
    SCodePatch* patch = module->pFindPatch(newOffset);
    ASSERT_NE(patch, nullptr);
    EXPECT_EQ(patch->nRequestedFlags, 1u);
    EXPECT_EQ(session.codeProject.store.nPendingBreakpoints(), 0u);
    // The stopped thread ends in the old code without another stop.
    session.Resume(kRun);
    ASSERT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
    session.link.ThreadEnded(&session.thread);

    // The next run of the procedure runs the new code and stops there.
    CWorker next(kNewer);
    FillBlockFromModule(next.h.block, *module);
    next.h.code->SetPosition(0);
    next.Run();
    int32_t totalAtStop = -1;
    const SStopReport second = session.ExpectStop([&] { totalAtStop = next.h.nLocalInt32(0); });
    EXPECT_EQ(second.location, LocationOf(next.h.block, 2));
    EXPECT_EQ(second.stopCode, uint32_t(kStopBreakpoint));
    EXPECT_EQ(totalAtStop, 3);
    session.Resume(kRun);
    ASSERT_TRUE(next.bEnded());
    EXPECT_EQ(next.h.nLocalInt32(0), 3);
    const uint8_t newOriginal = patch->nSavedOpcode;
    session.link.Stop();
    EXPECT_EQ(module->pByteCode()[newOffset], newOriginal);
    EXPECT_EQ(oldCode[oldOffset], oldOriginal);
  }
}

// A component's code stops at a breakpoint of the debugger and goes on:
// the run loads the application, whose internal component gets a project
// of its own; that project's code store reaches the link from the run, the
// breakpoint asked in the component's class code goes into it when the code
// loads, and the stop names the component's element.
TEST_F(DebugSessionFileTest, AComponentsCodeStopsAtABreakpointOfTheDebugger) {
  constexpr uint64_t kShopElement = 0x7200;
  constexpr uint32_t kShipCode = 0x00050003;
  fixture::ApplicationSpec spec{u"Demo", u"", {{0x30000, "OP_PUSH_INT32 1\nOP_RETURN_VALUE\n"}}};
  fixture::DescriptionComponentSpec shop;
  shop.name = u"Shop";
  spec.components.push_back(shop);
  fixture::ApplicationClassSpec shopClass;
  shopClass.block.name = u"CShop";
  shopClass.block.codeId = kShopElement;
  shopClass.block.methods = {{u"Ship", kShipCode, 0, 0x02, {}, {}}};
  fixture::ProjectCodeSpec ship;
  ship.codeId = kShipCode;
  ship.text = kThreeStatements;
  ship.procedure = u"Ship";
  ship.withLines = true;
  shopClass.methods.push_back(ship);
  shopClass.component = u"Shop";
  spec.classes.push_back(shopClass);
  std::string written;
  const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &written);
  ASSERT_FALSE(bytes.empty()) << written;
  ASSERT_TRUE(fixture::WriteFileBytes(Host("App.kvl"), bytes));

  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  elementcalls::CTestComponent components;
  CRunProject run;
  int stackMark = 0;
  ASSERT_TRUE(run.bCreateMainThread(reinterpret_cast<uintptr_t>(&stackMark), 0));
  ASSERT_TRUE(run.bCreateProjectObjects(components, nullptr, 0, u"", {}, u""));
  CXError error;
  ASSERT_TRUE(run.bLoad({{nullptr, u"\\App.kvl", 0}}, u"Demo", error)) << error.nCode;
  CProjectComponentLink* component = run.pProject()->pFindComponentLink(u"Shop");
  ASSERT_NE(component, nullptr);
  ASSERT_NE(component->project, nullptr);
  CProject& inner = *component->project;
  ASSERT_NE(&inner, run.pProject());

  // The breakpoint is asked before the component's code is loaded.
  SDebugCodeLocation where;
  where.version = 1;
  where.element = int64_t(kShopElement);
  where.first = int32_t(kShipCode);
  where.second = 0;
  where.statement = 2;
  session.RunApplication(true);
  CBinaryStream body;
  session.environment->Expect(kMsgSyncBreakpoints, body);
  session.SetBreakpoint(where);
  session.environment->bSend(kMsgResume);
  ASSERT_TRUE(session.bApplicationEnded());
  EXPECT_EQ(inner.CodeStore().nPendingBreakpoints(), 1u);

  CElementRequest request;
  InitElementRequest(request, nullptr, 0);
  request.logicalName = u"CShop";
  request.kind = 4;
  ASSERT_EQ(inner.nLoadProjectElement(request, &inner.OwnLink(), error), kLookupFound) << error.nCode;
  CCodeModule* module = nullptr;
  CCodeEntry* entry = inner.CodeStore().pFindEntry(uint32_t(kShopElement), uint32_t(kShopElement >> 32), kShipCode);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(inner.CodeStore().nGetModule(entry, &module, false, &error), kModuleReady);
  EXPECT_EQ(inner.CodeStore().nPendingBreakpoints(), 0u);
  const uint32_t offset = uint32_t(module->nLineToOffset(2));
  EXPECT_EQ(module->pByteCode()[offset], 76);

  CWorker worker(kThreeStatements);
  FillBlockFromModule(worker.h.block, *module);
  worker.h.code->SetPosition(0);
  worker.Run();
  int32_t totalAtStop = -1;
  const SStopReport stop = session.ExpectStop([&] { totalAtStop = worker.h.nLocalInt32(0); });
  EXPECT_EQ(stop.location.element, int64_t(kShopElement));
  EXPECT_EQ(stop.location.first, int32_t(kShipCode));
  EXPECT_EQ(stop.location.statement, 2);
  EXPECT_EQ(stop.stopCode, uint32_t(kStopBreakpoint));
  EXPECT_EQ(totalAtStop, 1);
  session.Resume(kRun);
  ASSERT_TRUE(worker.bEnded());
  EXPECT_EQ(worker.h.nLocalInt32(0), 2);
  session.link.ThreadEnded(&worker.thread);
}

// A trace line of running code goes to the debugger as message 53 with the
// statement the code is at; the link waits for its answer.
TEST(DebugSessionTest, ATraceLineIsSentWithTheCodeLocation) {
  CSession session(kThreeStatements);
  ASSERT_TRUE(session.bStart());
  session.h.context.m_pCodeInstance = session.h.code.get();
  // As in a call of the trace function: the opcode of statement 2 read.
  session.h.code->SetPosition(uint32_t(session.module->nLineToOffset(2)) + 1);
  std::atomic<bool> answered{false};
  std::thread tracer([&] {
    session.link.TraceLine(u"count 3", &session.h.context);
    answered = true;
  });
  CBinaryStream body;
  session.environment->Expect(kMsgTrace, body);
  EXPECT_EQ(body.ReadInt32(), 1u);
  std::u16string text;
  ASSERT_TRUE(bReadText(body, &text));
  EXPECT_EQ(text, u"count 3");
  SDebugCodeLocation location;
  ASSERT_TRUE(ReadCodeLocation(body, &location));
  EXPECT_TRUE(bReadsComplete(body));
  EXPECT_EQ(location, LocationOf(session.h.block, 2));
  EXPECT_FALSE(answered) << "the link waits for the answer";
  session.environment->bSend(kMsgTrace);
  tracer.join();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(session.link.bDropped());
  session.h.context.m_pCodeInstance = nullptr;
}

// A peer that sends garbage or goes is dropped; the application goes on.
TEST(DebugSessionTest, DamagedMessagesDropThePeerAndTheApplicationGoesOn) {
  enum EDamage {
    kCutByte,
    kMissingField,
    kFileRequestShort,
    kCodeQuestionShort,
    kReloadShort,
    kReloadCutByte,
    kBreakpointCutByte,
    kBadNumber,
    kOversized,
    kClosed,
    kWrongAnswer
  };
  struct SCase {
    const char* what;
    EDamage damage;
    bool dropped;
  } const cases[] = {
      {"watch request one byte short", kCutByte, true},
      {"breakpoint request without its location", kMissingField, true},
      {"value file request without its last field", kFileRequestShort, true},
      {"code exchange question without its location", kCodeQuestionShort, true},
      {"code reload without its location", kReloadShort, true},
      {"code reload one byte short", kReloadCutByte, true},
      {"breakpoint request one byte short", kBreakpointCutByte, true},
      {"number past the dialogue", kBadNumber, true},
      {"length past the buffer", kOversized, true},
      {"peer closes", kClosed, true},
      {"stop report answered with another message", kWrongAnswer, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CSession session(kThreeStatements);
    ASSERT_TRUE(session.bStart());
    debugtest::CFakeEnvironment& environment = *session.environment;
    if (c.damage == kWrongAnswer) {
      environment.bSend(kMsgPause);
      for (int i = 0; i < 200 && !session.link.m_bStopAtNextLine; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      session.RunApplication();
      CBinaryStream body;
      session.ExpectNoCompilerNotice();
      environment.Expect(kMsgStop, body);
      environment.bSend(kMsgFrameCount);
    } else {
      session.PauseAtStart();
    }
    switch (c.damage) {
      case kCutByte: {
        CBinaryStream request;
        WriteExpressionRequest(request, SExpressionRequest());
        const uint8_t* bytes = nullptr;
        uint32_t n = 0;
        ASSERT_TRUE(bEncodeBody(request, &bytes, &n));
        environment.bSendRaw(kMsgEvaluateWatch, n - 1, bytes, n - 1);
        break;
      }
      case kMissingField: {
        CBinaryStream request;
        request.WriteInt32(1);
        request.WriteInt32(7);
        environment.bSend(kMsgSetBreakpoint, &request);
        break;
      }
      case kFileRequestShort: {
        CBinaryStream request;
        request.WriteInt32(0);
        WriteText(request, u"Total");
        request.WriteInt32(1);
        WriteText(request, u"");
        request.WriteInt32(0);
        request.WriteInt32(0);
        environment.bSend(kMsgSaveValue, &request);
        break;
      }
      case kCodeQuestionShort: {
        CBinaryStream request;
        request.WriteInt32(0);
        request.WriteInt32(0);
        environment.bSend(kMsgCodeExchange, &request);
        break;
      }
      case kReloadShort: {
        CBinaryStream request;
        request.WriteInt32(0);
        request.WriteInt32(2);
        environment.bSend(kMsgReloadCode, &request);
        break;
      }
      case kReloadCutByte:
      case kBreakpointCutByte: {
        CBinaryStream request;
        request.WriteInt32(0);
        request.WriteInt32(2);
        WriteCodeLocation(request, LocationOf(session.h.block, 2));
        const uint8_t* bytes = nullptr;
        uint32_t n = 0;
        ASSERT_TRUE(bEncodeBody(request, &bytes, &n));
        environment.bSendRaw(c.damage == kReloadCutByte ? kMsgReloadCode : kMsgSetBreakpoint, n - 1, bytes, n - 1);
        break;
      }
      case kBadNumber:
        environment.bSendRaw(kHighestMessage + 1, 0, nullptr, 0);
        break;
      case kOversized:
        environment.bSendRaw(kMsgEvaluateWatch, kMaxBodySize + 1, nullptr, 0);
        break;
      case kClosed:
        shutdown(environment.nPeer(), SHUT_RDWR);
        break;
      case kWrongAnswer:
        break;
    }
    EXPECT_TRUE(session.bApplicationEnded());
    EXPECT_EQ(session.h.nLocalInt32(0), 2);
    EXPECT_EQ(session.link.bDropped(), c.dropped);
  }
}

}  // namespace
