// The statics of the classes a library brings are set up when the library
// is attached to the running project, in the runner's context: once, even
// when the project starts later; a reset (a library attached again) ends
// live statics (their end code) before they are set up anew; a class that
// cannot be set up stops the attach with its error and leaves no static
// block behind. A closed library's classes end and go with it, so a library
// opened again sets them up anew; a library whose class has live instances
// is not closed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/code/project/ProjectFixture.h"
#include "tools/fixturekit/ApplicationWriter.h"
#include "vm/interpreter/context/ContextCodeHost.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/procedures/ProcedureCalls.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/code/codestore/CodeStore.h"
#include "vm/code/project/Project.h"
#include "vm/code/project/ProjectRuntime.h"
#include "vm/code/project/ProjectClassLibrary.h"
#include "vm/startup/run/ProjectRunner.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberEntries.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/valuetypes/DefaultTypeContext.h"

namespace {

constexpr uint32_t kStaticsStartCode = 0x20000;
constexpr uint32_t kStaticsEndCode = 0x20002;
constexpr uint32_t kConstructorCode = 0x00050001;
constexpr uint32_t kConstructorKind = 0x90000;
constexpr int32_t kClassNotRead = 2408;
constexpr int32_t kLibraryInUse = 1139;

fixture::Bytes ClassType(uint16_t code, const std::u16string& name) {
  CBinaryStream stream(64);
  EXPECT_TRUE(stream.WriteInt16(int16_t(code)) && stream.WriteStringRecord(name));
  return fixture::Bytes(stream.pData(), stream.pData() + stream.nSize());
}

fixture::ClassBlock Block(const std::u16string& name, uint64_t codeId) {
  fixture::ClassBlock block;
  block.name = name;
  block.codeId = codeId;
  block.instanceSizes = fixture::SameLayout(0);
  return block;
}

fixture::ClassBlockVariable Static(const std::u16string& name, fixture::Bytes type, uint32_t offset) {
  return {name, uint8_t(0x02 | kMemberStatic), std::move(type), fixture::SameLayout(offset), {}};
}

fixture::ProjectCodeSpec Code(uint32_t codeId, const std::string& text) {
  fixture::ProjectCodeSpec code;
  code.codeId = codeId;
  code.procedure = codeId == kStaticsStartCode ? u"StaticsStart" : u"StaticsEnd";
  code.text = text + "OP_RETURN\n";
  return code;
}

// Code that adds one to a static counter of a class (CTally by default).
std::string Count(const std::string& owner, const std::string& counter) {
  return "OP_PUSH_STATIC_MEMBER_64 t:\"" + owner + "\" d:0 t:\"" + counter + "\" d:0\nOP_INC_REF\n";
}
std::string Count(const std::string& counter) { return Count("CTally", counter); }
// Code that makes a CItem and keeps it in the class's static s_Held.
std::string Hold(const std::u16string& owner) {
  return "225 w:0x25 t:\"CItem\" d:0\nOP_PUSH_STATIC_MEMBER_64 t:\"" + std::string(owner.begin(), owner.end()) +
         "\" d:0 t:\"s_Held\" d:0\nOP_ASSIGN_REF\n";
}

// A class whose one static holds a CItem, with the code of its statics'
// set-up and, when given, of their end.
fixture::ApplicationClassSpec Holder(const std::u16string& name, uint64_t codeId, const std::string& start,
                                     const std::string& end = "") {
  fixture::ApplicationClassSpec holder;
  holder.block = Block(name, codeId);
  holder.block.variables = {Static(u"s_Held", ClassType(4133, u"CItem"), 0)};
  holder.methods = {Code(kStaticsStartCode, start)};
  if (!end.empty()) holder.methods.push_back(Code(kStaticsEndCode, end));
  return holder;
}

fixture::ApplicationSpec Spec(const std::u16string& name, std::vector<fixture::ApplicationClassSpec> classes) {
  fixture::ApplicationSpec spec;
  spec.name = name;
  spec.classes = std::move(classes);
  return spec;
}

// The application: CItem, CBoot whose statics hold one, and CTotal. The ledger
// library: CLedger, whose statics hold a CItem and count their set-ups and
// ends in the two integer statics of CTally (ended after CLedger's, as it
// comes after it). The broken library: CBroken, whose second static holds
// an instance of a class that does not exist: it cannot be read.
// CTotal: two integer statics that outlive the libraries counting in them.
fixture::ApplicationClassSpec Total() {
  fixture::ApplicationClassSpec total;
  total.block = Block(u"CTotal", 0x7102);
  total.block.variables = {Static(u"s_nStarts", {8, 0}, 0), Static(u"s_nEnds", {8, 0}, 4)};
  return total;
}
fixture::ApplicationSpec Application() {
  fixture::ApplicationClassSpec item;
  item.block = Block(u"CItem", 0x7101);
  item.block.methods = {{u"Constructor", kConstructorCode, kConstructorKind, 0x02, {}, {}}};
  fixture::ProjectCodeSpec constructor;
  constructor.codeId = kConstructorCode;
  constructor.procedure = u"Constructor";
  constructor.text = "OP_RETURN\n";
  item.methods = {constructor};
  return Spec(u"App", {item, Holder(u"CBoot", 0x7100, Hold(u"CBoot")), Total()});
}
fixture::ApplicationSpec Ledger() {
  fixture::ApplicationClassSpec tally;
  tally.block = Block(u"CTally", 0x7201);
  tally.block.variables = {Static(u"s_nStarts", {8, 0}, 0), Static(u"s_nEnds", {8, 0}, 4)};
  return Spec(u"Ledger", {Holder(u"CLedger", 0x7200, Count("s_nStarts") + Hold(u"CLedger"), Count("s_nEnds")), tally});
}
// The journal library: CJournal, whose statics hold a CItem and count their
// set-ups and ends in the application's CTotal.
fixture::ApplicationSpec Journal() {
  return Spec(u"Journal", {Holder(u"CJournal", 0x7500, Count("CTotal", "s_nStarts") + Hold(u"CJournal"),
                                  Count("CTotal", "s_nEnds"))});
}
fixture::ApplicationClassSpec BrokenClass() {
  fixture::ApplicationClassSpec broken = Holder(u"CBroken", 0x7300, Hold(u"CBroken"));
  broken.block.variables.push_back(Static(u"s_Missing", ClassType(37, u"CMissing"), 4));
  return broken;
}
fixture::ApplicationSpec Broken() { return Spec(u"Broken", {BrokenClass()}); }
// CGood, whose statics are set up (holding a CItem) before CBroken fails.
fixture::ApplicationSpec HalfBroken() {
  return Spec(u"HalfBroken", {Holder(u"CGood", 0x7400, Hold(u"CGood")), BrokenClass()});
}
// The project's runner, as it is, except that the end of a class's statics
// can take up a module of a library (as end code that calls into the
// library and keeps what it called would) and hold it.
class CTakingUpRunner final : public IProjectRuntime {
 public:
  explicit CTakingUpRunner(CProjectRunner& runner) : m_runner(runner) {}
  bool bRunCode(CProject& p, CCodeEntry& entry, CXError& error) noexcept override {
    return m_runner.bRunCode(p, entry, error);
  }
  int32_t nCallProcedure(CProject& p, CCodeModule& module, CXError& error) noexcept override {
    return m_runner.nCallProcedure(p, module, error);
  }
  bool bRunProjectEvent(CProject& p, uint32_t event, CXError& error) noexcept override {
    return m_runner.bRunProjectEvent(p, event, error);
  }
  bool bOpenAnalysisInContext(CProject& p, const std::u16string& path, const std::u16string* second,
                              CXError& error) noexcept override {
    return m_runner.bOpenAnalysisInContext(p, path, second, error);
  }
  bool bRunLibraryInitCode(CProject& p, CXError& error) noexcept override {
    return m_runner.bRunLibraryInitCode(p, error);
  }
  bool bStartExecutionContext(CProject& p, uint32_t start, CXError& error) noexcept override {
    return m_runner.bStartExecutionContext(p, start, error);
  }
  bool bRunPending(CProject& p, uint32_t phase, CXError& error) noexcept override {
    return m_runner.bRunPending(p, phase, error);
  }
  int32_t nResetContext(CProject& p, uint32_t mode) noexcept override { return m_runner.nResetContext(p, mode); }
  bool bEndStatic(CProject& p, const std::u16string& name, CXError* error) noexcept override {
    const bool ended = m_runner.bEndStatic(p, name, error);
    CCodeStore& store = p.CodeStore();
    for (size_t i = 0; takeUpOf && !held && i < store.nEntryCount(); ++i) {
      CCodeEntry* entry = store.pEntryAt(i);
      if (entry->source && entry->source->pOwner == takeUpOf) store.nGetModule(entry, &held, true, nullptr);
    }
    if (held && takeUpOf) held->AddRef();
    takeUpOf = nullptr;
    return ended;
  }
  int32_t nWriteCodeInstancesImage(CProject& p, CBinaryStream& stream, CXError& error) noexcept override {
    return m_runner.nWriteCodeInstancesImage(p, stream, error);
  }
  int32_t nWriteClassTableImage(CProject& p, CBinaryStream& stream, CXError& error) noexcept override {
    return m_runner.nWriteClassTableImage(p, stream, error);
  }
  void VisitStaticMembers(CProject& p, const std::u16string& name, IStaticDataVisitor& visitor) noexcept override {
    m_runner.VisitStaticMembers(p, name, visitor);
  }
  bool bInitialiseClass(CProject& p, const std::u16string& name, CXError& error) noexcept override {
    return m_runner.bInitialiseClass(p, name, error);
  }
  void ResetStaticPart(CProject& p, const std::u16string& name) noexcept override { m_runner.ResetStaticPart(p, name); }
  bool bCreateStaticPart(CProject& p, const std::u16string& name, CXError& error) noexcept override {
    return m_runner.bCreateStaticPart(p, name, error);
  }
  bool bClassInUse(CProject& p, const std::u16string& name) noexcept override { return m_runner.bClassInUse(p, name); }
  bool bReportsLoadConflicts() noexcept override { return m_runner.bReportsLoadConflicts(); }
  void Notice(const CXError& notice) noexcept override { m_runner.Notice(notice); }

  // The library whose module the next end of statics takes up, and the
  // module it holds (one reference, the test's to give back).
  const CProjectLibrary* takeUpOf = nullptr;
  CCodeModule* held = nullptr;

 private:
  CProjectRunner& m_runner;
};

class StaticPartsTest : public projecttest::ProjectTest {
 protected:
  void SetUp() override {
    ProjectTest::SetUp();
    // As the machine's library start does: class code runs in the interpreter.
    savedProcedures_ = pInstanceProcedures();
    InstallInstanceProcedures();
    ASSERT_TRUE(context_.bReserveStack());
    environment_.runtime = &takingUp_;
    for (const auto& [file, spec] : {std::pair{"App/App.kvl", Application()}, std::pair{"App/Ledger.kvl", Ledger()},
                                     std::pair{"App/Journal.kvl", Journal()}, std::pair{"App/Broken.kvl", Broken()},
                                     std::pair{"App/HalfBroken.kvl", HalfBroken()}}) {
      std::string error;
      const fixture::Bytes bytes = fixture::WriteApplicationContainer(spec, &error);
      ASSERT_FALSE(bytes.empty()) << error;
      WriteHost(file, bytes);
    }
    project_ = std::make_unique<CProject>(environment_, nullptr);
    context_.m_pCodeStore = &project_->CodeStore();
    context_.m_pCodeHost = &host_;
    saved_ = pDefaultTypeContext();
    SetDefaultTypeContext(&project_->TypeContext());
    CXError error;
    ASSERT_TRUE(project_->bLoadFromFile(u"\\App\\App.kvl", 0, error)) << error.nCode;
  }
  void TearDown() override {
    if (project_) {
      project_->EndProject();
      project_->ReleaseProject();
      project_.reset();
    }
    SetDefaultTypeContext(saved_);
    SetInstanceProcedures(savedProcedures_);
    ProjectTest::TearDown();
  }

  CClassDescription* Class(const char16_t* name) {
    return project_->TypeContext().ClassLibrary().Catalog().pFindLoaded(name, nullptr);
  }
  int32_t Counter(uint32_t offset, const char16_t* owner = u"CTally") {
    CClassDescription* counter = Class(owner);
    if (!counter || !counter->m_pStaticData) return -1;
    int32_t n = 0;
    std::memcpy(&n, counter->m_pStaticData + offset, 4);
    return n;
  }
  int32_t Starts() { return Counter(0); }
  int32_t Ends() { return Counter(4); }
  int32_t Totals(uint32_t offset) { return Counter(offset, u"CTotal"); }
  bool bClose(CProjectLibrary* library, CXError& error) {
    uint32_t index = 0;
    while (index < project_->Libraries().size() && project_->Libraries()[index].get() != library) ++index;
    return project_->bCloseLibrary(index, error);
  }
  int32_t Items() { return Class(u"CItem") ? Class(u"CItem")->m_nLiveInstances.load() : -1; }

  CExecContext context_;
  CContextCodeHost host_{context_};
  CProjectRunner runner_{context_};
  CTakingUpRunner takingUp_{runner_};
  std::unique_ptr<CProject> project_;
  IValueTypeContext* saved_ = nullptr;
  IInstanceProcedures* savedProcedures_ = nullptr;
};

TEST_F(StaticPartsTest, AnAttachedLibrarysClassSetsItsStaticsUpOnce) {
  EXPECT_EQ(Items(), 1) << "the application's own class has its statics from the application's load";
  CXError error;
  ASSERT_NE(project_->pOpenAndAttachLibrary(u"\\App\\Ledger.kvl", error), nullptr) << error.nCode;
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Items(), 2);
  ASSERT_TRUE(project_->bStartProject(error)) << error.nCode;
  EXPECT_EQ(Starts(), 1) << "the project's start does not set them up again";
  EXPECT_EQ(Ends(), 0) << "nor runs their end code";
  EXPECT_EQ(Items(), 2);
}

// What the attach of a library runs for a class it brings again: the reset
// of its static part, then its creation.
TEST_F(StaticPartsTest, AResetEndsLiveStaticsBeforeTheyAreSetUpAnew) {
  CXError error;
  ASSERT_NE(project_->pOpenAndAttachLibrary(u"\\App\\Ledger.kvl", error), nullptr) << error.nCode;
  runner_.ResetStaticPart(*project_, u"CLedger");
  EXPECT_EQ(Ends(), 1);
  EXPECT_EQ(Items(), 1) << "the ledger's item went with its statics";
  EXPECT_EQ(Class(u"CLedger")->m_pStaticData, nullptr);
  runner_.ResetStaticPart(*project_, u"CLedger");
  EXPECT_EQ(Ends(), 1) << "statics reset already do not end again";
  ASSERT_TRUE(runner_.bCreateStaticPart(*project_, u"CLedger", error)) << error.nCode;
  EXPECT_EQ(Starts(), 2);
  EXPECT_EQ(Items(), 2);
  runner_.ResetStaticPart(*project_, u"CUnknown");  // a class never read: nothing to reset
  project_->EndProject();
  EXPECT_EQ(Items(), 0) << "every class's statics end with the project";
}

// A library closed while the project runs takes its classes' statics with
// it: their end code runs and what they hold is released.
TEST_F(StaticPartsTest, AClosedLibraryEndsTheStaticsOfItsClasses) {
  CXError error;
  CProjectLibrary* ledger = project_->pOpenAndAttachLibrary(u"\\App\\Ledger.kvl", error);
  ASSERT_NE(ledger, nullptr) << error.nCode;
  ASSERT_TRUE(bClose(ledger, error)) << error.nCode;
  EXPECT_EQ(Items(), 1) << "the ledger's item went with its statics";
  EXPECT_EQ(Class(u"CLedger"), nullptr) << "its description and static block went with the library";
  project_->EndProject();
  EXPECT_EQ(Items(), 0);
}

// A library closed and opened again reads its classes afresh: their set-up
// code runs again, once, after their end code ran once at the close.
TEST_F(StaticPartsTest, ALibraryClosedAndOpenedAgainSetsItsClassesStaticsUpAgain) {
  CXError error;
  CProjectLibrary* journal = project_->pOpenAndAttachLibrary(u"\\App\\Journal.kvl", error);
  ASSERT_NE(journal, nullptr) << error.nCode;
  ASSERT_TRUE(bClose(journal, error)) << error.nCode;
  EXPECT_EQ(Totals(0), 1);
  EXPECT_EQ(Totals(4), 1) << "the end code ran at the close";
  EXPECT_EQ(Class(u"CJournal"), nullptr) << "the class went with its library";
  journal = project_->pOpenAndAttachLibrary(u"\\App\\Journal.kvl", error);
  ASSERT_NE(journal, nullptr) << error.nCode;
  EXPECT_EQ(Totals(0), 2) << "the set-up code ran again, once";
  EXPECT_EQ(Totals(4), 1) << "the end code did not run again";
  EXPECT_EQ(Items(), 2);
  ASSERT_TRUE(bClose(journal, error)) << error.nCode;
  EXPECT_EQ(Totals(4), 2);
  project_->EndProject();
  EXPECT_EQ(Items(), 0);
}

// A library whose class has a live instance stays as it is: the close fails
// with 1139 and ends nothing; once the instance goes, the close works.
TEST_F(StaticPartsTest, ALibraryWhoseClassIsInUseIsNotClosed) {
  CXError error;
  CProjectLibrary* journal = project_->pOpenAndAttachLibrary(u"\\App\\Journal.kvl", error);
  ASSERT_NE(journal, nullptr) << error.nCode;
  CInstance* instance = CInstance::pNew(Class(u"CJournal"));
  ASSERT_NE(instance, nullptr);
  EXPECT_FALSE(bClose(journal, error));
  EXPECT_EQ(error.nCode, kLibraryInUse);
  EXPECT_TRUE(journal->attached);
  EXPECT_EQ(Totals(4), 0) << "nothing ended";
  EXPECT_NE(Class(u"CJournal"), nullptr);
  CInstance::Release(instance, 0, nullptr, nullptr);
  error.Reset();
  ASSERT_TRUE(bClose(journal, error)) << error.nCode;
  EXPECT_EQ(Totals(4), 1);
}

// A library whose code another holder still runs stays whole: the close
// fails with 1139 before anything ends, and ends it once when retried after.
TEST_F(StaticPartsTest, ALibraryWhoseCodeIsHeldElsewhereIsNotClosed) {
  CXError error;
  CProjectLibrary* journal = project_->pOpenAndAttachLibrary(u"\\App\\Journal.kvl", error);
  ASSERT_NE(journal, nullptr) << error.nCode;
  CCodeStore& store = project_->CodeStore();
  CCodeModule* held = nullptr;
  for (size_t i = 0; i < store.nEntryCount() && !held; ++i) {
    CCodeEntry* entry = store.pEntryAt(i);
    if (entry->source && entry->source->pOwner == journal) store.nGetModule(entry, &held, true, nullptr);
  }
  ASSERT_NE(held, nullptr);
  held->AddRef();
  EXPECT_FALSE(bClose(journal, error));
  EXPECT_EQ(error.nCode, kLibraryInUse);
  EXPECT_TRUE(journal->attached);
  EXPECT_EQ(Totals(4), 0) << "nothing ended";
  EXPECT_NE(Class(u"CJournal"), nullptr);
  held->Release();
  error.Reset();
  ASSERT_TRUE(bClose(journal, error)) << error.nCode;
  EXPECT_EQ(Totals(4), 1) << "the statics ended once";
}

// Code of the library taken up by its statics' end, after the close found
// none in use: the library has ended, and its close is refused with 1139
// until that code is let go; then it closes without ending again, and a
// library opened again sets its classes up anew.
TEST_F(StaticPartsTest, ALibraryWhoseEndTakesUpItsCodeEndsAndClosesOnceLetGo) {
  CXError error;
  CProjectLibrary* journal = project_->pOpenAndAttachLibrary(u"\\App\\Journal.kvl", error);
  ASSERT_NE(journal, nullptr) << error.nCode;
  takingUp_.takeUpOf = journal;
  EXPECT_FALSE(bClose(journal, error)) << "its code is still held";
  EXPECT_EQ(error.nCode, kLibraryInUse);
  ASSERT_NE(takingUp_.held, nullptr) << "the end took up a module of the library";
  EXPECT_EQ(Totals(4), 1) << "the statics ended";
  EXPECT_EQ(Class(u"CJournal"), nullptr) << "the class went with its library";
  takingUp_.held->Release();
  CXError again;
  EXPECT_TRUE(bClose(journal, again)) << again.nCode;
  EXPECT_EQ(Totals(4), 1) << "let go, the library closes without ending twice";
  journal = project_->pOpenAndAttachLibrary(u"\\App\\Journal.kvl", error);
  ASSERT_NE(journal, nullptr) << error.nCode;
  EXPECT_EQ(Totals(0), 2) << "opened again, it is set up again";
  ASSERT_TRUE(bClose(journal, error)) << error.nCode;
  EXPECT_EQ(Totals(4), 2);
}

// The library's class that cannot be set up alone, or after one whose
// statics were set up already: those end with the failed attach.
TEST_F(StaticPartsTest, AClassThatCannotBeSetUpStopsTheAttachWithItsErrorAndLeavesNoStatics) {
  for (const char16_t* library : {u"\\App\\Broken.kvl", u"\\App\\HalfBroken.kvl"}) {
    SCOPED_TRACE(std::string(library, library + std::char_traits<char16_t>::length(library)));
    CXError error;
    EXPECT_EQ(project_->pOpenAndAttachLibrary(library, error), nullptr);
    EXPECT_EQ(error.nCode, kClassNotRead);
    for (const char16_t* name : {u"CBroken", u"CGood"})
      EXPECT_EQ(Class(name), nullptr) << "no description of the library stays loaded";
    EXPECT_EQ(Items(), 1) << "no item is held by the library's classes";
  }
  CXError error;
  EXPECT_TRUE(project_->bStartProject(error)) << "the library's classes went with it: " << error.nCode;
}

// The closing of the code modules ends every class's statics; an end code
// that cannot be called (the context has no code host) fails it, the first
// failure's error given back. Every held item goes all the same, and a
// second close (as the teardown's end) finds nothing left to end.
TEST_F(StaticPartsTest, AnEndCodeThatFailsFailsTheClosingOfTheCodeModules) {
  CXError error;
  for (const char16_t* library : {u"\\App\\Ledger.kvl", u"\\App\\Journal.kvl"})
    ASSERT_NE(project_->pOpenAndAttachLibrary(library, error), nullptr) << error.nCode;
  EXPECT_EQ(Items(), 3) << "CBoot, CLedger and CJournal each hold one";
  context_.m_pCodeHost = nullptr;
  EXPECT_FALSE(project_->bCloseCodeModules(&error));
  context_.m_pCodeHost = &host_;
  EXPECT_EQ(error.nCode, kErrProcedureNotFound);
  EXPECT_EQ(Items(), 0) << "every class's statics ended, the failing ones' too";
  CXError again;
  EXPECT_TRUE(project_->bCloseCodeModules(&again)) << "nothing is left to end";
  EXPECT_EQ(again.nCode, 0);
}

}  // namespace
