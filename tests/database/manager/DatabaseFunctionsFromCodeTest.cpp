// The database functions as compiled code reaches them: assembled code runs
// on an execution context whose element table comes from the machine's
// component manager, which loads kp200nd.so; the machine makes the
// project's database context (class 72) when a function first asks for
// it, and the records go to a data file on disk under the device root.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/component/ComponentBase.h"
#include "common/component/DatabaseContextFace.h"
#include "common/component/DatabaseManager.h"
#include "common/text/Utf8.h"
#include "common/values/CTypedValue.h"
#include "platform/DevicePaths.h"
#include "tests/support/MachineComponentManagerTest.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tools/fixturekit/AnalysisWriter.h"
#include "vm/interpreter/elements/ElementCallRecords.h"
#include "vm/startup/components/ProjectDatabaseContext.h"
#include "vm/startup/run/ManagerElementSource.h"
#include "vm/variables/model/ComponentElementTable.h"
#include "vm/variables/model/DataSourceProperties.h"

namespace {

// Element numbers of the database functions, and the overloads used.
struct SFunction {
  // The overload picks the argument list: element 0 adds a record, with overload 1 taking the
  // file's name and overload 0 taking nothing and using the current file.
  uint32_t element, overload;
};
// The same element can appear under two names. Element 10 with overload 3 reads the first record
// of a file, and with overload 0 it takes a key item as a second argument and reads the first on
// that key.
constexpr SFunction kAdd{0, 1}, kAddCurrent{0, 0}, kCreate{2, 0}, kClose{4, 1}, kReadRecord{5, 2},
    kReadLast{6, 3}, kReadPrevious{8, 3}, kReadFirst{10, 3}, kReadNext{14, 3}, kModify{16, 1}, kOpen{17, 1},
    kDelete{21, 2}, kGoFirst{11, 3}, kReadForward{37, 5}, kFound{50, 1}, kOut{51, 1}, kCount{58, 1}, kPassword{65, 0}, kOpenAnalysis{66, 0}, kExists{75, 1}, kAlias{40, 1}, kDuplicateError{78, 0}, kCrossOut{18, 2},
    kFreeCrossed{89, 1}, kCloseAnalysis{42, 0}, kReadFirstOnKey{10, 0}, kReadNextOnKey{14, 0},
    kReadLastOnKey{6, 0};

// The text goes between the quotes as it stands, with no escaping. Each piece ends its own line,
// so pieces can be joined with a plus sign.
std::string Text(const std::u16string& text) { return "OP_PUSH_TEXT t:\"" + Utf16ToUtf8(text) + "\" d:0\n"; }
std::string Int(int32_t value) { return "OP_PUSH_INT32 " + std::to_string(value) + "\n"; }

// A call of the function with the pushed arguments; the result stays on
// the stack.
std::string Call(SFunction f, const std::string& arguments, int count) {
  // The empty value goes below the arguments as the place for the result, and the argument count
  // goes on top. Call(kReadRecord, Text(u"Contact") + Int(2), 2) thus pushes empty, Contact, 2 and
  // the count 2, then calls element 5, overload 2 of component 7. The count must agree with what
  // was pushed.
  return "OP_PUSH_EMPTY\n" + arguments + Int(count) + "OP_CALL_FUNCTION 7 " + std::to_string(f.element) + " " +
         std::to_string(f.overload) + " 1 0\n";
}

// The fixture joins three parts: an analysis of four files on disk, the machine's source of
// elements, and an interpreter run that looks its functions up through it. Tests mostly go through
// nAnswer, which assembles one call, runs it and reads the result. The database context outlives a
// single run, so a position or an open file left by one call is there for the next.
class DatabaseFunctionsFromCode : public MachineComponentManagerTest {
 protected:
  void SetUp() override {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe").parent_path();
    platform::SetDeviceRoot(program.parent_path().string());
    std::string pattern = (program / "kp-functions-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    const std::string name = std::filesystem::path(folder_).filename().string();
    device_ = u"\\" + Utf8ToUtf16(program.filename().string()) + u"\\" + Utf8ToUtf16(name) + u"\\";
    // The four physical names are members because each AnalysisFile holds just a pointer to its
    // text, and WriteAnalysis reads them at the end.
    physical_ = Utf8ToUtf16(name) + u"\\contact";
    fixture::AnalysisFile contact;
    contact.name = u"Contact";
    contact.physicalName = physical_.c_str();
    fixture::AnalysisItem age;
    age.name = u"Age";
    age.type = 5;
    age.size = 4;
    contact.items.push_back(age);
    // Members are told apart by a unique code.
    memberPhysical_ = Utf8ToUtf16(name) + u"\\member";
    fixture::AnalysisFile member;
    member.name = u"Member";
    member.physicalName = memberPhysical_.c_str();
    fixture::AnalysisItem code;
    code.name = u"Code";
    code.type = 5;
    code.size = 4;
    // This key word makes a second record with the same code a refused duplicate. Visit's Day
    // carries 0x2000 and accepts equal values, while Contact's Age sets no key word.
    code.keyWord = 0x4000;
    member.items.push_back(code);
    // Visits are walked on a key that takes the same day twice.
    visitPhysical_ = Utf8ToUtf16(name) + u"\\visit";
    fixture::AnalysisFile visit;
    visit.name = u"Visit";
    visit.physicalName = visitPhysical_.c_str();
    fixture::AnalysisItem day;
    day.name = u"Day";
    day.type = 5;
    day.size = 4;
    day.keyWord = 0x2000;
    visit.items.push_back(day);
    // Trips are found by the name and the city together.
    tripPhysical_ = Utf8ToUtf16(name) + u"\\trip";
    fixture::AnalysisFile trip;
    trip.name = u"Trip";
    trip.physicalName = tripPhysical_.c_str();
    fixture::AnalysisItem person, city, both;
    person.name = u"Name";
    person.size = 4;
    city.name = u"City";
    city.size = 5;
    both.name = u"NameCity";
    // The composite item has no size of its own. Its components point at the items by position
    // from 0: item 0 with 4 bytes and item 1 with 5.
    both.size = 0;
    both.keyWord = 0x1000 | 0x2000;
    both.components = {{0, 4, 0}, {1, 5, 0}};
    // The order matters: the components of NameCity count on Name being first and City second.
    // Elsewhere the context numbers the same items 1 and 2.
    trip.items = {person, city, both};
    fixture::AnalysisSpec book;
    book.name = u"Book";
    book.files = {contact, member, visit, trip};
    const fixture::Bytes bytes = fixture::WriteAnalysis(book);
    std::ofstream(folder_ + "/book.wdd", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    MachineComponentManagerTest::SetUp();
    // The machine is published once the base class has set it up, and withdrawn in TearDown before
    // the base class takes it down.
    CVM::Publish(m_vm.get());
    gRaised = SRaised{};
    // The hooks are shared by whatever runs in this process, so the old set is kept and put back
    // in TearDown. With RecordRaised in place, a fatal error ends up in gRaised, where a test can
    // read it.
    m_savedHooks = InterpreterHooks();
    InterpreterHooks().NotifyFatalError = RecordRaised;
    // The source works on the machine, the table on the source, and the run's context holds a bare
    // pointer to the table. They are therefore built in this order.
    m_source = std::make_unique<CManagerElementSource>(*m_vm);
    m_table = std::make_unique<CComponentElementTable>(*m_source, nullptr, 0);
    m_run = std::make_unique<CInterpreterHarness>();
    m_run->context.m_pElementTable = m_table.get();
  }
  void TearDown() override {
    // The parts go in the reverse order of their making, so the context does not keep a pointer to
    // a table already destroyed.
    m_run.reset();
    m_table.reset();
    m_source.reset();
    InterpreterHooks() = m_savedHooks;
    // TearDown also runs when SetUp stopped early, so the machine may not be there.
    if (m_vm) {
      EXPECT_TRUE(m_vm->bEndComponentManager()) << "the engine unloads";
    }
    CVM::Publish(nullptr);
    MachineComponentManagerTest::TearDown();
    platform::SetDeviceRoot("");
    std::filesystem::remove_all(folder_);
  }

  // Runs the code, whose last call's result is returned; false when the
  // run stopped on an error (then in gRaised).
  bool bRun(const std::string& code) {
    // The added return hands the value on top of the stack to m_run->result. The code must
    // therefore leave exactly the value the caller wants there.
    m_run->Load(code + "OP_RETURN_VALUE\n", 600);
    const bool ran = m_run->bRun();
    // The error and the run state are cleared after success and failure alike, so a stopped run
    // does not spoil the next one. gRaised is left alone, and a test that checks it resets it
    // first.
    m_run->context.m_clError.Reset();
    m_run->context.ResetState();
    return ran;
  }
  // The boolean one call answers (-1: the run stopped).
  int32_t nAnswer(SFunction f, const std::string& arguments, int count) {
    if (!bRun(Call(f, arguments, count))) return -1;
    // A result of kind 0 is answered as -2 and not read as a number, so it cannot be taken for a
    // false.
    const int32_t answer = m_run->result.nKind() == 0 ? -2 : m_run->result.Get<int32_t>();
    // The result stays in the harness after a run, so whoever reads it clears it with the context
    // it came from.
    m_run->result.Clear(&m_run->context);
    return answer;
  }
  template <class T>
  static uintptr_t Word(T* p) {
    return reinterpret_cast<uintptr_t>(p);
  }
  // The count is 8 bytes wide, so it cannot go through nAnswer, which reads 4. A stopped run
  // answers -1 here as well.
  int64_t nCount() {
    if (!bRun(Call(kCount, Text(u"Contact"), 1))) return -1;
    const int64_t count = m_run->result.Get<int64_t>();
    m_run->result.Clear(&m_run->context);
    return count;
  }

  std::string folder_;
  std::u16string device_;
  std::u16string physical_, memberPhysical_, visitPhysical_, tripPhysical_;
  SInterpreterHooks m_savedHooks{};
  // Declared in order of dependence: members are destroyed from the last to the first, so the run
  // would go before its table and the table before its source even without the resets.
  std::unique_ptr<CManagerElementSource> m_source;
  std::unique_ptr<CComponentElementTable> m_table;
  std::unique_ptr<CInterpreterHarness> m_run;
};

TEST_F(DatabaseFunctionsFromCode, CodeKeepsRecordsInADataFileOnDisk) {
  EXPECT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"missing.wdd"), 1), 0)
      << "a missing analysis answers false and the run goes on";
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  EXPECT_EQ(nAnswer(kExists, Text(u"Contact"), 1), 0) << "not made yet";
  ASSERT_EQ(nAnswer(kCreate, Text(u"Contact"), 1), 1) << gRaised.nCode;
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/contact.fic"));

  // Three records in one run: the file named, then the current file.
  const std::string adds = Call(kAdd, Text(u"Contact"), 1) + "OP_POP\n" + Call(kAddCurrent, "", 0) + "OP_POP\n" +
                           Call(kAdd, Text(u"contact"), 1) + "OP_POP\n" + Call(kCount, Text(u"Contact"), 1);
  // Each OP_POP drops the answer of an add, so only the count is left to return. It is 3 because
  // contact in lower case names the same file.
  ASSERT_TRUE(bRun(adds)) << gRaised.nCode;
  ASSERT_EQ(m_run->result.nKind(), 9) << "an 8-byte count";
  EXPECT_EQ(m_run->result.Get<int64_t>(), 3);
  m_run->result.Clear(&m_run->context);

  // The rows are one sequence and not separate cases: each starts from the position and the
  // records the row before it left, so a row cannot be moved or removed alone.
  struct SStep {
    const char* what;
    SFunction function;
    std::string arguments;
    int count;
    int32_t answer;
  };
  // The walk passes records 1, 2 and 3 and runs out. From the first, two on is 3 and one more is
  // past the end. Deleting 2 leaves 1 and 3, so the one before 3 is 1. Crossing out 3 leaves just
  // 1 for the walk, and freeing it makes that lasting.
  const SStep steps[] = {
      {"the first record", kReadFirst, Text(u"Contact"), 1, 1},
      {"found after it", kFound, Text(u"Contact"), 1, 1},
      {"not out", kOut, Text(u"Contact"), 1, 0},
      {"the second", kReadNext, Text(u"Contact"), 1, 1},
      {"the third", kReadNext, Text(u"Contact"), 1, 1},
      {"none after the last", kReadNext, Text(u"Contact"), 1, 0},
      {"not found then", kFound, Text(u"Contact"), 1, 0},
      {"and out", kOut, Text(u"Contact"), 1, 1},
      {"positioned on the first", kGoFirst, Text(u"Contact"), 1, 1},
      {"two on: the third", kReadForward, Text(u"Contact") + Int(2), 2, 1},
      {"one more: past the end", kReadForward, Text(u"Contact") + Int(1), 2, 0},
      {"record 2 by number", kReadRecord, Text(u"Contact") + Int(2), 2, 1},
      {"written back where it was", kModify, Text(u"Contact"), 1, 1},
      {"record 3 exists", kReadRecord, Text(u"Contact") + Int(3), 2, 1},
      {"record 4 does not", kReadRecord, Text(u"Contact") + Int(4), 2, 0},
      {"record 2 deleted", kDelete, Text(u"Contact") + Int(2), 2, 1},
      {"gone by number", kReadRecord, Text(u"Contact") + Int(2), 2, 0},
      {"the last is 3", kReadLast, Text(u"Contact"), 1, 1},
      {"the one before it skips the deleted one", kReadPrevious, Text(u"Contact"), 1, 1},
      {"nothing before the first", kReadPrevious, Text(u"Contact"), 1, 0},
      {"record 3 crossed out", kCrossOut, Text(u"Contact") + Int(3), 2, 1},
      {"skipped by the walk", kReadFirst, Text(u"Contact"), 1, 1},
      {"so the first is the last", kReadNext, Text(u"Contact"), 1, 0},
      {"the crossed-out one freed", kFreeCrossed, Text(u"Contact"), 1, 1},
      {"closed", kClose, Text(u"Contact"), 1, 1},
      {"and still on disk", kExists, Text(u"Contact"), 1, 1},
  };
  for (const SStep& s : steps) EXPECT_EQ(nAnswer(s.function, s.arguments, s.count), s.answer) << s.what;

  // Of the three records, 2 was deleted and 3 was freed, which leaves one. The count names the
  // closed file and opens it again without an explicit open.
  EXPECT_EQ(nCount(), 1) << "reopened from disk after the close";
  ASSERT_EQ(nAnswer(kAlias, Text(u"Contact") + Text(u"Friend"), 2), 1) << gRaised.nCode;
  EXPECT_EQ(nAnswer(kAdd, Text(u"Friend"), 1), 1) << "added through the alias";
  EXPECT_EQ(nCount(), 2);
  EXPECT_EQ(nAnswer(kPassword, Text(u"Contact"), 1), 1) << "the machine sets the password itself";
  EXPECT_EQ(nAnswer(kCloseAnalysis, "", 0), 1);
  // Cleared so that the check below speaks for this one call: without an analysis the function
  // answers false and raises nothing.
  gRaised = SRaised{};
  EXPECT_EQ(nAnswer(kExists, Text(u"Contact"), 1), 0) << "no analysis describes it now: no file";
  EXPECT_EQ(gRaised.nCode, 0);
}

TEST_F(DatabaseFunctionsFromCode, TheMachinesDataSourceServiceReadsAFilesPropertiesFromTheEngine) {
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Contact"), 1), 1) << gRaised.nCode;
  IDataSourceService* service = pDataSourceService();
  ASSERT_NE(service, nullptr) << "installed when the machine's library starts";
  CTypedValue value;
  CXError error;
  // Property 1 comes without folder or extension, although the analysis names the file together
  // with its folder.
  ASSERT_TRUE(service->bGetSourceProperty(u"Contact", 1, &value, &m_run->context, &error)) << error.nCode;
  const char16_t* text = nullptr;
  ASSERT_EQ(value.nGetTextW(&text), kResultOk);
  EXPECT_EQ(std::u16string(text ? text : u""), u"contact") << "the data file's name";
  value.SetString(u"Other");
  // The value is a valid text, so the refusal concerns the property. Its number arrives in the
  // caller's error and the run is not involved.
  EXPECT_FALSE(service->bSetSourceProperty(u"Contact", 0, value, &m_run->context, &error));
  EXPECT_EQ(error.nCode, 70551) << "the name cannot be written";
}

TEST_F(DatabaseFunctionsFromCode, AFailedOperationStopsTheRunWithTheEnginesNumber) {
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  struct SCase {
    const char* what;
    SFunction function;
    std::string arguments;
    int count;
    int32_t raised;
  };
  // Contact is described by the analysis but was not created in this test, which is why reading it
  // fails. A raised value of 0 means that the exact number is not pinned, and then just the lower
  // bound of 70000 is checked.
  const SCase cases[] = {
      {"a file the analysis lacks", kOpen, Text(u"Supplier"), 1, 70018},
      {"a data file not made yet", kReadFirst, Text(u"Contact"), 1, 0},
      {"a negative record number", kReadRecord, Text(u"Contact") + Int(-1), 2, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    EXPECT_EQ(nAnswer(c.function, c.arguments, c.count), -1) << "the run stopped";
    if (c.raised) {
      EXPECT_EQ(gRaised.nCode, c.raised);
    }
    EXPECT_GE(gRaised.nCode, 70000);
  }
}

}  // namespace

namespace {

// Two members with the same code (both empty): the second add answers false
// (a duplicate is a failure the program tests and goes on after); a
// program that does not test it has its next call fail once.
TEST_F(DatabaseFunctionsFromCode, AnUntestedDuplicateFailsTheNextCallOnce) {
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Member"), 1), 1) << gRaised.nCode;
  // No item is set before the adds, so this record takes the empty code and the next add collides
  // with it.
  ASSERT_EQ(nAnswer(kAdd, Text(u"Member"), 1), 1) << gRaised.nCode;
  struct SStep {
    const char* what;
    SFunction function;
    int32_t answer;  // -1: the run stopped with the error; -2: the call ran
    int32_t raised;
  };
  // The refused add answers 0 and raises nothing. The error comes out at the next call, which
  // stops with 70802, and the call after that runs. Asking for the duplicate error in between uses
  // it up, so the last count is not stopped.
  const SStep steps[] = {
      {"the same code again", kAdd, 0, 0},
      {"the next call, the duplicate untested", kCount, -1, 70802},
      {"the call after it", kCount, -2, 0},
      {"a duplicate again", kAdd, 0, 0},
      {"tested this time", kDuplicateError, 1, 0},
      {"so the next call runs", kCount, -2, 0},
  };
  for (const SStep& s : steps) {
    SCOPED_TRACE(s.what);
    gRaised = SRaised{};
    // The duplicate test is the one step without a file name. The elements are compared because
    // SFunction defines no comparison of its own.
    const std::string arguments = s.function.element == kDuplicateError.element ? "" : Text(u"Member");
    const int count = arguments.empty() ? 0 : 1;
    // This -2 is the table's own mark and not the -2 of nAnswer. The count's result is 8 bytes
    // wide, so the call is run directly and its value dropped.
    if (s.answer == -2) {
      EXPECT_TRUE(bRun(Call(s.function, arguments, count))) << gRaised.nCode;
      m_run->result.Clear(&m_run->context);
      continue;
    }
    EXPECT_EQ(nAnswer(s.function, arguments, count), s.answer);
    EXPECT_EQ(gRaised.nCode, s.raised);
  }
  ASSERT_TRUE(bRun(Call(kCount, Text(u"Member"), 1))) << gRaised.nCode;
  EXPECT_EQ(m_run->result.Get<int64_t>(), 1) << "the refused adds added nothing";
  m_run->result.Clear(&m_run->context);
}

}  // namespace

namespace {

// Local 0 counts the passes of a FOR EACH over the data file.
std::string Loop(const std::string& start) {
  // The start instruction jumps to exit when there is no record, leaving 0. Otherwise the body
  // adds one and the instruction with b:7 moves on, jumping back to body while a record is left.
  // Three records thus give three passes, and the counter is pushed as the result.
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Text(u"Contact") + Text(u"Age") + start +
         "\nbody:\nOP_INC_LOCAL_INT32 0\nOP_LOOP_NEXT b:7 j:@body\nexit:\nOP_PUSH_LOCAL_INT32 0\n";
}

TEST_F(DatabaseFunctionsFromCode, AForEachLoopWalksTheDataFileBothWays) {
  // The loops count in local 0, which must exist before the first of them runs.
  m_run->AddLocal(8);
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Contact"), 1), 1) << gRaised.nCode;
  for (int i = 0; i < 4; ++i) ASSERT_EQ(nAnswer(kAdd, Text(u"Contact"), 1), 1);
  // Four records less the second leave 1, 3 and 4, so both directions must make three passes. A
  // loop that went by record number alone would count the gap too.
  ASSERT_EQ(nAnswer(kDelete, Text(u"Contact") + Int(2), 2), 1);
  struct SCase {
    const char* what;
    const char* start;
    int32_t passes;
  };
  const SCase cases[] = {{"forward", "OP_LOOP_NEXT b:0 j:@exit", 3}, {"backward", "OP_LOOP_NEXT b:8 j:@exit", 3}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(bRun(Loop(c.start))) << gRaised.nCode;
    EXPECT_EQ(m_run->result.Get<int32_t>(), c.passes);
    m_run->result.Clear(&m_run->context);
  }
  // The loops ended past the records, and a read by number must bring the file back from there.
  ASSERT_EQ(nAnswer(kReadRecord, Text(u"Contact") + Int(4), 2), 1);
  EXPECT_EQ(nAnswer(kOut, Text(u"Contact"), 1), 0);
  gRaised = SRaised{};
  // The body counts nothing, because the run is expected to stop at the start of the loop, before
  // a pass is made.
  EXPECT_FALSE(bRun("OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Text(u"Supplier") + Text(u"Age") +
                    "OP_LOOP_NEXT b:0 j:@exit\nbody:\nOP_LOOP_NEXT b:7 j:@body\nexit:\nOP_PUSH_LOCAL_INT32 0\n"))
      << "a file the analysis lacks";
  EXPECT_NE(gRaised.nCode, 0);
}

// A key item named walks the key's index: a next before any first has no
// place on the key, a deleted record has left the index.
TEST_F(DatabaseFunctionsFromCode, AKeyItemNamedWalksTheKeysIndex) {
  m_run->AddLocal(8);
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Visit"), 1), 1) << gRaised.nCode;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nAnswer(kAdd, Text(u"Visit"), 1), 1) << gRaised.nCode;
  // This leaves records 1 and 3 and a free slot 2, which the add in the table below takes again.
  ASSERT_EQ(nAnswer(kDelete, Text(u"Visit") + Int(2), 2), 1);
  // The file and the key item are two arguments, so the calls that use this text pass a count of
  // 2.
  const std::string onDay = Text(u"Visit") + Text(u"Day");
  gRaised = SRaised{};
  EXPECT_EQ(nAnswer(kReadNextOnKey, onDay, 2), -1) << "the key has no place yet";
  EXPECT_GE(gRaised.nCode, 70000);
  gRaised = SRaised{};
  EXPECT_EQ(nAnswer(kReadNext, Text(u"Visit"), 1), 0) << "record order goes on from the last record added, 3";
  EXPECT_EQ(gRaised.nCode, 0);
  struct SStep {
    const char* what;
    SFunction function;
    std::string arguments;
    int count;
    int32_t answer;
  };
  // The days were not set and are equal, and the rows show such records following each other by
  // number: first 1, then 3, then none. After the last, 3, the add fills slot 2 and becomes the
  // position, so the next is 3 again. Had the add left the position at 3, that row would answer 0.
  const SStep steps[] = {
      {"the first on the key", kReadFirstOnKey, onDay, 2, 1},
      {"found", kFound, Text(u"Visit"), 1, 1},
      {"the other one left", kReadNextOnKey, onDay, 2, 1},
      {"the deleted one left the index", kReadNextOnKey, onDay, 2, 0},
      {"out then", kOut, Text(u"Visit"), 1, 1},
      {"the last on the key", kReadLastOnKey, onDay, 2, 1},
      {"a record added in the freed slot 2", kAdd, Text(u"Visit"), 1, 1},
      {"the walk goes on from it to 3", kReadNextOnKey, onDay, 2, 1},
      {"and ends there", kReadNextOnKey, onDay, 2, 0},
  };
  for (const SStep& s : steps) EXPECT_EQ(nAnswer(s.function, s.arguments, s.count), s.answer) << s.what;
  const std::string loop = "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + onDay +
                           "OP_LOOP_NEXT b:0 j:@exit\nbody:\nOP_INC_LOCAL_INT32 0\nOP_LOOP_NEXT b:7 j:@body\nexit:\n"
                           "OP_PUSH_LOCAL_INT32 0\n";
  // The loop starts over on the key whatever the position was, and now passes 1, 2 and 3.
  ASSERT_TRUE(bRun(loop)) << gRaised.nCode;
  EXPECT_EQ(m_run->result.Get<int32_t>(), 3) << "a FOR EACH on the key passes the three records";
  m_run->result.Clear(&m_run->context);
}

// A FOR EACH on the records of a key value walks only the records of the
// value, both ways, with the engine's browse of a value.
TEST_F(DatabaseFunctionsFromCode, AForEachLoopOnAValueWalksItsRecords) {
  m_run->AddLocal(8);
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Visit"), 1), 1) << gRaised.nCode;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(nAnswer(kAdd, Text(u"Visit"), 1), 1) << gRaised.nCode;
  struct SCase {
    const char* what;
    int32_t day;
    const char* start;
    int32_t passes;
  };
  // The three visits share the day 0, as it was not set before the adds, so that value gives three
  // passes. For day 5 the start jumps straight to exit and the counter stays 0.
  const SCase cases[] = {{"forward on the day of every visit", 0, "OP_LOOP_NEXT b:6 j:@exit", 3},
                         {"backward", 0, "OP_LOOP_NEXT b:9 j:@exit", 3},
                         {"a day no visit has", 5, "OP_LOOP_NEXT b:6 j:@exit", 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The value is pushed last, on top of the file and the item. The starts b:6 and b:9 both take
    // these three operands.
    const std::string loop = "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Text(u"Visit") + Text(u"Day") + Int(c.day) +
                             c.start + "\nbody:\nOP_INC_LOCAL_INT32 0\nOP_LOOP_NEXT b:7 j:@body\nexit:\n"
                             "OP_PUSH_LOCAL_INT32 0\n";
    ASSERT_TRUE(bRun(loop)) << gRaised.nCode;
    EXPECT_EQ(m_run->result.Get<int32_t>(), c.passes);
    m_run->result.Clear(&m_run->context);
  }
  // A loop left at its second pass; the next loop walks every record again.
  const std::string broken = "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + Text(u"Visit") + Text(u"Day") +
                             "OP_LOOP_NEXT b:0 j:@exit\nbody:\nOP_INC_LOCAL_INT32 0\nOP_PUSH_LOCAL_INT32 0\n" +
                             Int(2) + "OP_EQ_INT\nOP_BRANCH_IF_FALSE @go_on\nOP_BREAK w:1 w:0 j:@exit\ngo_on:\n"
                             "OP_LOOP_NEXT b:7 j:@body\nexit:\nOP_PUSH_LOCAL_INT32 0\n";
  // In pass 1 the counter is 1, the comparison with 2 fails and the loop goes on. In pass 2 it
  // breaks, so the result is 2. A second run with the same answer shows that the abandoned loop
  // left no place behind to continue from.
  for (int32_t passes : {2, 2}) {
    ASSERT_TRUE(bRun(broken)) << gRaised.nCode;
    EXPECT_EQ(m_run->result.Get<int32_t>(), passes);
    m_run->result.Clear(&m_run->context);
  }
}

}  // namespace

namespace {

// Local 0 counts the passes of a FOR EACH over Contact, whose records are
// aged 3, 5 and 7, under the condition on top of the operands.
std::string FilteredLoop(const std::string& operands, const std::string& start, const std::string& body = "") {
  // The extra body code runs after the counter is raised, so a pass that is left early has been
  // counted. It must leave the stack as it found it if the loop is to go on.
  return "OP_PUSH_INT32 0\nOP_STORE_LOCAL 0\n" + operands + start + "\nbody:\nOP_INC_LOCAL_INT32 0\n" + body +
         "OP_LOOP_NEXT b:7 j:@body\nexit:\nOP_PUSH_LOCAL_INT32 0\n";
}

// On top of the base fixture, Contact exists with three records before a test begins. The tests
// count the passes of a filtered loop and then of a plain one, where 3 means that no filter was
// left on the file.
class FilteredWalksFromCode : public DatabaseFunctionsFromCode {
 protected:
  void SetUp() override {
    DatabaseFunctionsFromCode::SetUp();
    m_run->AddLocal(8);
    ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
    ASSERT_EQ(nAnswer(kCreate, Text(u"Contact"), 1), 1) << gRaised.nCode;
    // The records get ages and not empty values, so a condition can separate them and its boundary
    // values fall on real records.
    for (int32_t age : {3, 5, 7}) AddRecord(u"Contact", age);
  }
  // A record whose first item holds the value.
  void AddRecord(const char16_t* file, int32_t value) {
    CXError error;
    // The value is set through the project's context itself, the same one that the running code
    // uses, so the add made from code below finds it.
    IDatabaseContextFace* face = pProjectDatabaseContext(&error);
    ASSERT_NE(face, nullptr);
    // Items count from 1 for this operation.
    constexpr uintptr_t kFirstItem = 1, kWholeItem = uintptr_t(-1);
    CTypedValue typed;
    typed.SetInt32(value);
    // The value must be set before the add, which stores the record as it has been prepared in the
    // context.
    ASSERT_EQ(nCallContext(face, kOpSetItemValue, Word(file), kFirstItem, kWholeItem, Word(u""), Word(&typed)), 1u);
    ASSERT_EQ(nAnswer(kAdd, Text(file), 1), 1) << gRaised.nCode;
  }
  // The passes of a loop; -1 when the run stopped.
  int32_t nPasses(const std::string& loop) {
    // A count of passes is 0 or more, so -1 cannot be mistaken for one.
    if (!bRun(loop)) return -1;
    const int32_t passes = m_run->result.Get<int32_t>();
    m_run->result.Clear(&m_run->context);
    return passes;
  }
  int32_t nPlainPasses() { return nPasses(FilteredLoop(Text(u"Contact") + Text(u""), "OP_LOOP_NEXT b:0 j:@exit")); }
};

// The condition alone (forwards and backwards, wide and 8-bit) and with a
// key, the boundary rows of the condition included; each walk leaves the
// file unfiltered.
TEST_F(FilteredWalksFromCode, AConditionWalksOnlyThePassingRecords) {
  struct SCase {
    const char* what;
    std::u16string operands;
    const char* start;
    int32_t passes;
  };
  // With ages 3, 5 and 7, Age > 3 keeps 5 and 7, Age >= 7 keeps 7 alone, and Age > 7 keeps none,
  // so its loop goes straight to exit. Age <> 5 walked backwards keeps 7 and 3.
  const SCase cases[] = {
      {"from the lowest age on", u"Age >= 3", "OP_LOOP_NEXT b:1 j:@exit", 3},
      {"one above the lowest", u"Age > 3", "OP_LOOP_NEXT b:1 j:@exit", 2},
      {"the highest alone", u"Age >= 7", "OP_LOOP_NEXT b:1 j:@exit", 1},
      {"above the highest", u"Age > 7", "OP_LOOP_NEXT b:1 j:@exit", 0},
      {"backwards", u"Age <> 5", "OP_LOOP_NEXT b:29 j:@exit", 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(nPasses(FilteredLoop(Text(u"Contact") + Text(c.operands), c.start)), c.passes) << gRaised.nCode;
    EXPECT_EQ(nPlainPasses(), 3) << "the filter went with the loop";
  }
  const std::string ansi = "OP_PUSH_ANSI_TEXT n:\"Age <= 5\" d:0\n";
  EXPECT_EQ(nPasses(FilteredLoop(Text(u"Contact") + ansi, "OP_LOOP_NEXT b:1 j:@exit")), 2) << "an 8-bit condition";
  EXPECT_EQ(nPlainPasses(), 3);
  // These starts take the item between the file and the condition, one for each direction. Age < 7
  // keeps 3 and 5.
  for (const char* start : {"OP_LOOP_NEXT b:2 j:@exit", "OP_LOOP_NEXT b:30 j:@exit"}) {
    SCOPED_TRACE(start);
    EXPECT_EQ(nPasses(FilteredLoop(Text(u"Contact") + Text(u"Age") + Text(u"Age < 7"), start)), 2) << gRaised.nCode;
    EXPECT_EQ(nPlainPasses(), 3);
  }
}

// The bounds of a key, both ends included, walk the records between them;
// an end left open walks to the end of the key, both ways.
TEST_F(FilteredWalksFromCode, BoundsOnAKeyWalkTheRecordsBetweenThem) {
  ASSERT_EQ(nAnswer(kCreate, Text(u"Member"), 1), 1) << gRaised.nCode;
  // The codes differ because the key refuses a second record with the same one.
  for (int32_t code : {3, 5, 7}) AddRecord(u"Member", code);
  const std::string onCode = Text(u"Member") + Text(u"Code");
  struct SCase {
    const char* what;
    std::string bounds;
    const char* start;
    int32_t passes;
  };
  // The starts differ in their operands: b:5 and b:33 take a lower and then an upper bound, b:3 a
  // lower one alone, b:4 and b:32 an upper one alone. A bound need not be a stored code: 4 to 7
  // passes 7 and 5. From 5 upwards gives 5 and 7, and up to 5 gives 3 and 5.
  const SCase cases[] = {
      {"between the lowest and the middle", Int(3) + Int(5), "OP_LOOP_NEXT b:5 j:@exit", 2},
      {"between one value and itself", Int(5) + Int(5), "OP_LOOP_NEXT b:5 j:@exit", 1},
      {"between values no record has", Int(8) + Int(9), "OP_LOOP_NEXT b:5 j:@exit", 0},
      {"backwards", Int(4) + Int(7), "OP_LOOP_NEXT b:33 j:@exit", 2},
      {"from the middle", Int(5), "OP_LOOP_NEXT b:3 j:@exit", 2},
      {"from above the highest", Int(8), "OP_LOOP_NEXT b:3 j:@exit", 0},
      {"up to the middle", Int(5), "OP_LOOP_NEXT b:4 j:@exit", 2},
      {"up to the middle backwards", Int(5), "OP_LOOP_NEXT b:32 j:@exit", 2},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(nPasses(FilteredLoop(onCode + c.bounds, c.start)), c.passes) << gRaised.nCode;
    // The same key is walked without bounds after each case, so a bound that stayed behind would
    // show as fewer than three passes.
    EXPECT_EQ(nPasses(FilteredLoop(onCode, "OP_LOOP_NEXT b:0 j:@exit")), 3) << "the bounds went with the loop";
  }
}

// A walk left by a BREAK, a return or an error drops its filter too.
TEST_F(FilteredWalksFromCode, AWalkLeftEarlyDropsItsFilter) {
  // Age > 3 lets 5 and 7 through, so a full walk would make two passes. The result 1 in the cases
  // below proves that the loop was left early.
  const std::string operands = Text(u"Contact") + Text(u"Age > 3");
  const std::string broken = FilteredLoop(operands, "OP_LOOP_NEXT b:1 j:@exit", "OP_BREAK w:1 w:0 j:@exit\n");
  EXPECT_EQ(nPasses(broken), 1) << gRaised.nCode;
  EXPECT_EQ(nPlainPasses(), 3);
  const std::string returned =
      FilteredLoop(operands, "OP_LOOP_NEXT b:1 j:@exit", "OP_PUSH_LOCAL_INT32 0\nOP_RETURN_VALUE\n");
  // The return inside the body ends the run with the counter at 1, before the loop's own end is
  // reached.
  EXPECT_EQ(nPasses(returned), 1) << gRaised.nCode;
  EXPECT_EQ(nPlainPasses(), 3);
  gRaised = SRaised{};
  // The failing call sits inside the body, so the error strikes while the filter is in force.
  const std::string failed =
      FilteredLoop(operands, "OP_LOOP_NEXT b:1 j:@exit", Call(kReadRecord, Text(u"Supplier") + Int(1), 2));
  EXPECT_EQ(nPasses(failed), -1) << "a file the analysis lacks stops the run";
  EXPECT_NE(gRaised.nCode, 0);
  EXPECT_EQ(nPlainPasses(), 3);
}

// A condition the engine cannot read (one field short, one word too many,
// an item the file lacks) stops the run with the engine's error, under its
// published number, and its text; it filters nothing.
TEST_F(FilteredWalksFromCode, AConditionThatCannotBeReadIsRefused) {
  constexpr int32_t kPublishedConditionError = 70500;
  // Positions count from 1. Age > has five characters, so the value it lacks is reported at 6, one
  // past the end. Age > 3 AND has eleven, which gives 12. The unknown item is reported where it
  // begins, at 1.
  const std::pair<const char16_t*, const char16_t*> cases[] = {
      {u"Age >", u"The filter condition is not valid at character 6: Age >"},
      {u"Age > 3 AND", u"The filter condition is not valid at character 12: Age > 3 AND"},
      {u"Weight > 3", u"The filter condition is not valid at character 1: Weight > 3"},
  };
  for (const auto& [condition, message] : cases) {
    SCOPED_TRACE(Utf16ToUtf8(condition));
    gRaised = SRaised{};
    EXPECT_EQ(nPasses(FilteredLoop(Text(u"Contact") + Text(condition), "OP_LOOP_NEXT b:1 j:@exit")), -1);
    EXPECT_EQ(gRaised.nCode, kPublishedConditionError);
    EXPECT_EQ(gRaised.message, message);
    // The refused condition must leave the file as it was, so a plain loop still passes the three
    // records.
    EXPECT_EQ(nPlainPasses(), 3);
  }
}

}  // namespace

namespace {

// The delete with its options (0x10000000: no integrity check) from code;
// options the delete does not take stop the run.
TEST_F(DatabaseFunctionsFromCode, CodeDeletesWithOptions) {
  // The same element as kDelete with another overload, which takes the options as a third
  // argument.
  constexpr SFunction kDeleteWithOptions{21, 3};
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Contact"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kAdd, Text(u"Contact"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kAdd, Text(u"Contact"), 1), 1) << gRaised.nCode;
  EXPECT_EQ(nAnswer(kDeleteWithOptions, Text(u"Contact") + Int(1) + Int(0x10000000), 3), 1) << gRaised.nCode;
  EXPECT_EQ(nCount(), 1);
  gRaised = SRaised{};
  // Record 2 exists, so the refusal is due to the option. The count after it must still be 1,
  // which shows that nothing was deleted before the options were checked.
  EXPECT_EQ(nAnswer(kDeleteWithOptions, Text(u"Contact") + Int(2) + Int(0x2), 3), -1);
  EXPECT_EQ(gRaised.nCode, 70501) << "an option the delete does not take";
  EXPECT_EQ(nCount(), 1);
}

// A search on a composite key by the list of its component values: the
// machine hands the list over as one value, from which the key's value is
// built; the search then reads (or only places on) the record.
TEST_F(DatabaseFunctionsFromCode, ASearchOnACompositeKeyTakesTheListOfItsValues) {
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Trip"), 1), 1) << gRaised.nCode;
  CXError error;
  IDatabaseContextFace* context = pProjectDatabaseContext(&error);
  ASSERT_NE(context, nullptr) << error.nCode;
  // The records are 1 Mor and Paris, 2 Mor and Lyon, 3 Chen and Paris. Mor and Paris each occur
  // twice, so a search that looked at one component alone could land on the wrong record.
  for (const auto& [name, city] : {std::pair{"Mor", "Paris"}, {"Mor", "Lyon"}, {"Chen", "Paris"}}) {
    for (const auto& [item, text] : {std::pair{1u, name}, {2u, city}}) {
      CTypedValue value;
      value.SetAnsiText(text);
      ASSERT_EQ(nCallContext(context, kOpSetItemValue, Word(u"Trip"), item, uint32_t(-1), Word(u""), Word(&value)), 1u);
    }
    ASSERT_EQ(nAnswer(kAdd, Text(u"Trip"), 1), 1) << gRaised.nCode;
  }
  const auto list = [](const char16_t* name, const char16_t* city) {
    // The service instruction gathers the two texts on top of the stack into one value. The call
    // therefore has three arguments, the file, the key and the list, and four when options follow.
    return Text(u"Trip") + Text(u"NameCity") + Text(name) + Text(city) + "OP_SERVICE b:4 d:2\n";
  };
  constexpr SFunction kRecordNumber{60, 1};
  struct SCase {
    const char* what;
    SFunction search;
    std::string arguments;
    int count;
    int32_t found;
    int64_t record;
  };
  // Each search is unique in its pair, so searching from the start or from the end must reach the
  // same record. Chen and Lyon both occur but not together, and that search answers 0 without
  // stopping the run.
  const SCase cases[] = {
      {"the first of the pair", {12, 2}, list(u"Mor", u"Lyon"), 3, 1, 2},
      {"with options", {12, 3}, list(u"Chen", u"Paris") + Int(0), 4, 1, 3},
      {"from the end", {52, 2}, list(u"Mor", u"Paris"), 3, 1, 1},
      {"a pair no record has", {12, 2}, list(u"Chen", u"Lyon"), 3, 0, -1},
      {"placed on, from the start", {121, 2}, list(u"Mor", u"Lyon"), 3, 1, 2},
      {"read from the start, from the end", {118, 2}, list(u"Chen", u"Paris"), 3, 1, 3},
      {"placed on, from the end", {53, 2}, list(u"Mor", u"Paris"), 3, 1, 1},
      {"the positioning search", {13, 2}, list(u"Chen", u"Paris"), 3, 1, 3},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    gRaised = SRaised{};
    EXPECT_EQ(nAnswer(c.search, c.arguments, c.count), c.found) << gRaised.nCode;
    // Without a match there is no record to ask for, so the -1 in that row is just a filler.
    if (c.found != 1) continue;
    // The number is asked for in a run of its own. That works because the position belongs to the
    // project's context and survives the end of the run that searched.
    ASSERT_TRUE(bRun(Call(kRecordNumber, Text(u"Trip"), 1))) << gRaised.nCode;
    EXPECT_EQ(m_run->result.Get<int64_t>(), c.record);
    m_run->result.Clear(&m_run->context);
  }
  gRaised = SRaised{};
  // The same list on the plain item Name stops the run, where a search that finds nothing would
  // answer 0.
  EXPECT_EQ(nAnswer({12, 2}, Text(u"Trip") + Text(u"Name") + Text(u"Mor") + Text(u"Paris") + "OP_SERVICE b:4 d:2\n", 3), -1)
      << "a key that is not composite takes no list";
  EXPECT_EQ(gRaised.nCode, 70404);
}

// The machine reads and writes the numbered variables of the running
// code's database context through the engine's library object, in the
// call's context.
TEST_F(DatabaseFunctionsFromCode, TheLibraryObjectHandsOutTheContextsVariables) {
  CXError error;
  auto* library = static_cast<CComponentBase*>(m_manager->pclGetLibrary(kDatabaseComponent, false, 0, &error));
  ASSERT_NE(library, nullptr) << error.nCode;
  // The record names the interpreter's context first, then the component and the number of the
  // variable. The library uses that context to find the database context concerned.
  const auto call = [&](uint32_t number) {
    return ComponentCall{reinterpret_cast<uintptr_t>(&m_run->context), kDatabaseComponent, number, 0};
  };
  ComponentCall blockCount = call(49);
  // The answer is the address of the variable and not its value, so the machine reads and writes
  // through it.
  auto* count = reinterpret_cast<int32_t*>(library->nCallInContext(&blockCount));
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(*count, 100);
  *count = 0;
  // The machine writes into the variable first and then makes this call, which lets the engine
  // check the new value. The 0 stored just before is out of range and comes back as 100.
  EXPECT_TRUE(library->bCallInContext(&blockCount));
  EXPECT_EQ(*count, 100) << "put back in range after the write";
  ComponentCall unused = call(77);
  // A number with no variable behind it answers 0 instead of an address.
  EXPECT_EQ(library->nCallInContext(&unused), 0u);
  ComponentCall number = call(94);
  auto* contextNumber = reinterpret_cast<uint32_t*>(library->nCallInContext(&number));
  ASSERT_NE(contextNumber, nullptr);
  EXPECT_GE(*contextNumber, 1u) << "the project's context";
}

}  // namespace

namespace {

// The range count's handler, as the machine calls it, with its result slot
// on a stack of the test's own: a failed count's answer is read there,
// where the machine would stop the run before code could read it.
class RangeCountFromTheHandler : public DatabaseFunctionsFromCode {
 protected:
  // The handler is found through the element table, called on a small stack built here, and its
  // result and error are collected before either can reach the run.
  int64_t nCountBetween(const char16_t* file, const char16_t* item, int32_t lower, int32_t upper) {
    constexpr uint32_t kRangeCount = 74;
    CComponentBase* library = nullptr;
    const SElementRecord* element = nullptr;
    CXError error;
    // The answer -100 means that the function was not found. Together with -200 below it stays
    // apart from -1, which is an answer of the count itself.
    if (!m_table->bFindComponentFunction(int32_t(kDatabaseComponent), kRangeCount, &library, &element,
                                         m_run->context.m_pElementManager, &error))
      return -100;
    const auto handler = reinterpret_cast<ElementHandlerFn>(pElementSyntaxes(*element)[0].handler);
    CTypedValue low, high;
    low.SetInt32(lower);
    high.SetInt32(upper);
    // The handler gets the address of each argument. For the two texts that is the address of the
    // pointer, not of the characters.
    void* arguments[] = {&file, &item, &low, &high};
    // One slot for the result and four for the arguments, the same layout that Call builds with
    // its empty value at the bottom.
    CStackEntry slots[5];
    CStackEntry* const top = m_run->context.m_pStackTop;
    // The top points just past the fifth slot, so with four arguments the result lies at slots[0].
    // The run's own top must be put back after the call, before this array goes out of scope.
    m_run->context.m_pStackTop = slots + 5;
    CElementCallRecord record{&m_run->context, kDatabaseComponent, kRangeCount, 0, 4, 0, 0};
    handler(&record, library, arguments);
    m_run->context.m_pStackTop = top;
    // The error is copied and then reset in the library, so that a failed count does not leave it
    // there for the next call.
    error.CopyFrom(*library->pGetError());
    library->pGetError()->Reset();
    failed_ = error.bIsError();
    // Kind 9 is the 8-byte number. A result of another kind is answered as -200 and not read as a
    // count.
    const int64_t count = slots[0].nKind() == 9 ? slots[0].Get<int64_t>() : -200;
    slots[0].Clear(&m_run->context);
    return count;
  }
  bool failed_ = false;
};

TEST_F(RangeCountFromTheHandler, AFailedCountAnswersMinusOne) {
  ASSERT_EQ(nAnswer(kOpenAnalysis, Text(device_ + u"book.wdd"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kCreate, Text(u"Member"), 1), 1) << gRaised.nCode;
  ASSERT_EQ(nAnswer(kAdd, Text(u"Member"), 1), 1) << gRaised.nCode;
  struct SCase {
    const char* what;
    const char16_t *file, *item;
    int64_t count;
  };
  const SCase cases[] = {
      {"the one code in range", u"Member", u"Code", 1},
      {"no code in range", u"Member", u"Code", 0},
      {"an item the file lacks", u"Member", u"Nope", -1},
      {"a file the analysis lacks", u"Supplier", u"Code", -1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The one member has the code 0, since no value was set. The range 0 to 3 holds it and 5 to 8
    // does not, so the expected count picks the range.
    const int32_t lower = c.count == 0 ? 5 : 0;
    EXPECT_EQ(nCountBetween(c.file, c.item, lower, lower + 3), c.count);
    EXPECT_EQ(failed_, c.count < 0) << "the context's error is taken";
  }
}

}  // namespace
