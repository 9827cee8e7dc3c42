// The context's operation table as a component sees it: the places of its
// operations, the reserved places, and the operations that read the
// context, its project link, its user flags and its comparison settings or
// hand a request on to the virtual machine and the project.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "common/component/MachineInterface.h"
#include "common/heapstrings/HeapString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "vm/interpreter/contexttable/ContextTableHost.h"
#include "vm/interpreter/contexttable/ContextTableUserFlags.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/errors/InterpreterHooks.h"
#include "vm/interpreter/project/ProjectLink.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

// --- Places of the operations in the table.

// The place of a virtual operation from its member pointer as the 32-bit
// and 64-bit x86 ABIs of this build lay it out: the first word holds one
// plus the operation's byte offset in the table.
template <class C, class F>
size_t nPlaceOf(F C::*pOperation) {
  // Mirrors the two words of a member pointer, so that the first one can be read as a number. The
  // second is the adjustment of the object's address and is not used here.
  struct SMemberPointer {
    uintptr_t nWord;
    ptrdiff_t nAdjust;
  };
  // A build whose member pointers have another size must stop here, because the copy below would
  // then read the wrong bytes.
  static_assert(sizeof(pOperation) == sizeof(SMemberPointer));
  SMemberPointer raw;
  // The bytes are copied because reading a member pointer through a cast to another type would be
  // undefined behaviour.
  std::memcpy(&raw, &pOperation, sizeof raw);
  // A virtual operation at place 13 gives the word 13 * 8 + 1 = 105 with 8-byte pointers, so the
  // remainder is 1 and (105 - 1) / 8 gives 13 again. With 4-byte pointers the word is 53 and the
  // place is the same. The check does not end the function, since a fatal assertion cannot be used
  // where a value is returned.
  EXPECT_EQ(raw.nWord % sizeof(void*), 1u) << "not a virtual operation";
  return (raw.nWord - 1) / sizeof(void*);
}

// An operation one past the end of the table.
class CAfterTable : public IExecContext {
 public:
  // A new virtual operation of a derived class takes the place after the last one of its base. Its
  // place therefore equals the number of operations in the base. The class stays abstract, as just
  // the member pointer is needed.
  virtual void AfterLast() noexcept = 0;
};

// The rows are checkpoints along the table. An operation added or removed shifts all places after
// it, so the first row that fails shows the stretch where the change was made. The last row ties
// the length of the table to its constant.
TEST(ContextTablePlaces, TheTableHoldsItsOperationsInOrder) {
  const struct {
    size_t nPlace;
    size_t nFound;
  } cases[] = {
      {0, nPlaceOf(&IExecContext::nInterfaceVersion)},
      {1, nPlaceOf(&IExecContext::nOldestCompatibleVersion)},
      {10, nPlaceOf(&IExecContext::pszElementNameAlias)},
      {13, nPlaceOf(&IExecContext::nUserFlags)},
      {20, nPlaceOf(&IExecContext::nVMOperation20)},
      {24, nPlaceOf(&IExecContext::pCallbackInterface)},
      {25, nPlaceOf(&IExecContext::nAttachComponentLibrary)},
      {26, nPlaceOf(&IExecContext::nRegionalInputMasks)},
      {30, nPlaceOf(&IExecContext::Reserved30)},
      {40, nPlaceOf(&IExecContext::Reserved40)},
      {50, nPlaceOf(&IExecContext::Reserved50)},
      {51, nPlaceOf(&IExecContext::Reserved51)},
      {52, nPlaceOf(&IExecContext::Release)},
      {55, nPlaceOf(&IExecContext::bPushTypedValue)},
      {60, nPlaceOf(&IExecContext::Reserved60)},
      {70, nPlaceOf(&IExecContext::bRunCloseEvent)},
      {80, nPlaceOf(&IExecContext::nThreadRecordOperation2)},
      {88, nPlaceOf(&IExecContext::bIsUsable)},
      {90, nPlaceOf(&IExecContext::nArgServiceOperation90)},
      {100, nPlaceOf(&IExecContext::pNewChildContextFor)},
      {101, nPlaceOf(&IExecContext::pGetProjectLink)},
      {110, nPlaceOf(&IExecContext::Reserved110)},
      {113, nPlaceOf(&IExecContext::AddRef)},
      {120, nPlaceOf(&IExecContext::piGetVariable)},
      {121, nPlaceOf(&IExecContext::nHandSourceDatabase)},
      {122, nPlaceOf(&IExecContext::SetUserFlags)},
      {130, nPlaceOf(&IExecContext::pFindScopeItem)},
      {140, nPlaceOf(&IExecContext::nElementItemQuery)},
      {149, nPlaceOf(&IExecContext::SetStackValue)},
      {150, nPlaceOf(&IExecContext::Reserved150)},
      {155, nPlaceOf(&IExecContext::pszElementName)},
      {160, nPlaceOf(&IExecContext::nGetArgHandle)},
      {165, nPlaceOf(&IExecContext::RunWithPendingState)},
      {167, nPlaceOf(&IExecContext::bPushString)},
      {168, nPlaceOf(&IExecContext::bPushInt32)},
      {169, nPlaceOf(&IExecContext::bPushBoolean)},
      {170, nPlaceOf(&IExecContext::pNewHandlerObject)},
      {171, nPlaceOf(&IExecContext::pNewHandlerObject171)},
      {172, nPlaceOf(&IExecContext::pNewValueBox)},
      {173, nPlaceOf(&IExecContext::SetGlobalHooks)},
      {174, nPlaceOf(&IExecContext::pszProjectText)},
      {175, nPlaceOf(&IExecContext::SwapScope)},
      {180, nPlaceOf(&IExecContext::bResolveArg)},
      {181, nPlaceOf(&IExecContext::PushEmpty)},
      {182, nPlaceOf(&IExecContext::bPushTypedValueOrReference)},
      {183, nPlaceOf(&IExecContext::ClearPendingRunState)},
      {185, nPlaceOf(&IExecContext::pErrorObject)},
      {188, nPlaceOf(&IExecContext::bPushVariableObject)},
      {189, nPlaceOf(&IExecContext::bCallElementVariadic)},
      {190, nPlaceOf(&IExecContext::SuppressActionFlags)},
      {200, nPlaceOf(&IExecContext::SetSlotValue)},
      {201, nPlaceOf(&IExecContext::CallByPath)},
      {202, nPlaceOf(&IExecContext::ReleaseFrameVariables)},
      {203, nPlaceOf(&IExecContext::ReleaseFrameVariables203)},
      {210, nPlaceOf(&IExecContext::pFindProjectItem)},
      {212, nPlaceOf(&IExecContext::SetNotifyInterface)},
      {213, nPlaceOf(&IExecContext::pPositionInterface)},
      {220, nPlaceOf(&IExecContext::nContextServiceOperation220)},
      {224, nPlaceOf(&IExecContext::bPushRaw)},
      {225, nPlaceOf(&IExecContext::bAssignComposite)},
      {226, nPlaceOf(&IExecContext::bCreateVariableOfNamedType)},
      {227, nPlaceOf(&IExecContext::pWindowOfObjectInterface)},
      {229, nPlaceOf(&IExecContext::nQueryObjectInterface)},
      {230, nPlaceOf(&IExecContext::Reserved230)},
      {231, nPlaceOf(&IExecContext::bGetArgValue)},
      {232, nPlaceOf(&IExecContext::pWindowOfObjectByName)},
      {233, nPlaceOf(&IExecContext::ResetState)},
      {238, nPlaceOf(&IExecContext::nStringOrderMode)},
      {240, nPlaceOf(&IExecContext::nComparisonFlags)},
      {246, nPlaceOf(&IExecContext::nTouchComparison)},
      {250, nPlaceOf(&IExecContext::bPushAnsiString)},
      {260, nPlaceOf(&IExecContext::EnterObjectLock)},
      {263, nPlaceOf(&IExecContext::bPushSharedString)},
      {264, nPlaceOf(&IExecContext::nForEachElementByName)},
      {265, nPlaceOf(&IExecContext::SetIndexError)},
      {266, nPlaceOf(&IExecContext::SetError1059)},
      {267, nPlaceOf(&IExecContext::SetError1151)},
      {268, nPlaceOf(&IExecContext::pNewObjectHolder)},
      {270, nPlaceOf(&IExecContext::Reserved270)},
      {275, nPlaceOf(&IExecContext::nSelfInstanceOperation)},
      {280, nPlaceOf(&IExecContext::pOpenLibraryRequest280)},
      {282, nPlaceOf(&IExecContext::AddCodePositionToError)},
      {283, nPlaceOf(&IExecContext::SetPendingError)},
      {290, nPlaceOf(&IExecContext::nCodeOperation290)},
      {294, nPlaceOf(&IExecContext::pNewObjectLock)},
      {295, nPlaceOf(&IExecContext::nAnswer255)},
      {296, nPlaceOf(&IExecContext::pCallElementService)},
      {300, nPlaceOf(&IExecContext::bEnsureDatabaseContext)},
      {302, nPlaceOf(&IExecContext::nCodeInstanceOfElement)},
      {303, nPlaceOf(&IExecContext::bArgVariableValue)},
      {304, nPlaceOf(&IExecContext::SetCallResult)},
      {kExecContextOperations, nPlaceOf(&CAfterTable::AfterLast)},
  };
  // The expectations are not fatal, so one run lists all the shifted places.
  for (const auto& c : cases) EXPECT_EQ(c.nFound, c.nPlace);
}

// Components call these interfaces by place as well, so their order is as fixed as that of the
// large table.
TEST(ContextTablePlaces, TheSmallInterfacesHoldTheirOperationsInOrder) {
  EXPECT_EQ(nPlaceOf(&IContextPositionText::WritePosition), 0u);
  EXPECT_EQ(nPlaceOf(&IContextLibraryAccess::nLibraryAccessVersion), 0u);
  EXPECT_EQ(nPlaceOf(&IContextLibraryAccess::LibraryAccessReserved1), 1u);
  EXPECT_EQ(nPlaceOf(&IContextLibraryAccess::nOpenLibraryByName), 2u);
}

// --- A host standing in for the virtual machine and the project.

class CRecordingHost final : public IContextTableHost {
 public:
  // One recorded request: the number of the operation and the words that came with it.
  struct SCall {
    uint32_t nPlace;
    std::vector<uintptr_t> words;
  };
  // The words are copied out of the caller's array, so the record stays valid after the call. The
  // answer is a fixed number, which lets a test tell an answer handed back from the host from a 0
  // made by the context itself.
  uintptr_t nMachineOperation(uint32_t nPlace, const uintptr_t* pWords, uint32_t nCount) noexcept override {
    machine.push_back({nPlace, std::vector<uintptr_t>(pWords, pWords + nCount)});
    return nAnswer;
  }
  // Kept apart from the machine's list, so a test can count the gate's calls on their own.
  uintptr_t nControlGateOperation(uint32_t nPlace, uintptr_t a, uintptr_t b) noexcept override {
    gate.push_back({nPlace, {a, b}});
    return 0;
  }
  // Adding 1000 proves that the value went through the host: 5 comes back as 1005. The code asked
  // is kept for comparison.
  uintptr_t nCodeInstanceAnswer(CRunningCode* pCode, uintptr_t nValue) noexcept override {
    pAsked = pCode;
    return nValue + 1000;
  }
  // Knows the single element (3, 4). For other numbers it answers false and leaves the output
  // untouched, so the context has to supply its own empty answer.
  bool bElementRecord(const SProjectLink*, uint32_t a, uint32_t b, SScopeElementInfo* pOut) noexcept override {
    if (a != 3 || b != 4) return false;
    *pOut = {u"Form1", 11, 22};
    return true;
  }
  uint32_t nLibraryCount(const SProjectLink*) noexcept override { return 2; }
  const char16_t* pszLibraryName(const SProjectLink*, uint32_t i) noexcept override {
    return i == 0 ? u"Tools" : u"Reports";
  }
  // The answer carries the index, so a lookup that stops at the wrong library gives another
  // number: 500 for Tools, 501 for Reports.
  uintptr_t nLibraryOperation16(const SProjectLink*, uint32_t i) noexcept override { return 500 + i; }
  // The address of the list serves as a recognisable result that is not null. The list itself
  // shows which word arrived.
  void* pProjectItem(const SProjectLink*, uintptr_t b) noexcept override {
    projectItemWords.push_back(b);
    return &projectItemWords;
  }

  uintptr_t nAnswer = 77;
  std::vector<uintptr_t> projectItemWords;
  std::vector<SCall> machine;
  std::vector<SCall> gate;
  CRunningCode* pAsked = nullptr;
};

// Gives each test a context with a stack and a recording host. The host is installed through a
// global function, so it must be removed before the fixture's members are destroyed.
class ContextTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in the set-up keeps the test body from running on a context that has no
    // stack.
    ASSERT_TRUE(context.bReserveStack());
    InstallContextTableHost(&host);
  }
  void TearDown() override {
    // Runs while the host member still exists, so no pointer to a destroyed host stays installed.
    InstallContextTableHost(nullptr);
    // The option word is shared by the whole process, so a value that a test wrote would otherwise
    // reach the tests after it.
    InterpreterHooks().nOptionWord = nSavedOptions;
  }
  // The component's view of the context.
  IExecContext* Table() { return &context; }

  CRecordingHost host;
  CExecContext context;
  // Read when the fixture is built, which is before the test body can change the word.
  uint32_t nSavedOptions = InterpreterHooks().nOptionWord;
};

// --- A test component: reaches the context through its table only.

struct SComponentRun {
  bool bPushed;
  uint32_t nVersion;
  CXError* pError;
};

// Takes the interface and not the context class, so the calls compile against the table alone. The
// error object that the table hands out is passed back into the pushes, and the chain stops at the
// first push that fails.
SComponentRun RunComponent(IExecContext* pContext) {
  SComponentRun run{};
  run.nVersion = pContext->nInterfaceVersion();
  run.pError = pContext->pErrorObject();
  run.bPushed = pContext->bPushInt32(42, run.pError) && pContext->bPushBoolean(1, run.pError) &&
                pContext->bPushString(u"abc", run.pError);
  return run;
}

TEST_F(ContextTable, AComponentPushesValuesThroughTheTable) {
  const SComponentRun run = RunComponent(Table());
  EXPECT_TRUE(run.bPushed);
  EXPECT_EQ(run.nVersion, kExecContextVersion);
  EXPECT_EQ(run.pError, &context.m_clError);
  // Fatal, because the reads below reach down to the third value and would leave the filled part
  // of a shorter stack.
  ASSERT_EQ(context.nStackDepth(), 3u);
  int32_t n = 0;
  // The index counts down from the top. 42 was pushed first and has two values above it, so it is
  // found at index 2.
  ASSERT_TRUE(context.bGetInt32At(2, &n));
  EXPECT_EQ(n, 42);
  // The stack top points one past the last value, so index -1 is the string that was pushed last.
  EXPECT_EQ(context.m_pStackTop[-1].nKind(), 16);
  context.PopN(3);
}

// The numbers are written out instead of using the constants, so a changed constant fails here
// even though the code still agrees with itself.
TEST_F(ContextTable, TheVersionsAreTheDeclaredOnes) {
  EXPECT_EQ(Table()->nInterfaceVersion(), 7208982u);
  EXPECT_EQ(Table()->nOldestCompatibleVersion(), 393235u);
}

// Places 114 and 150 answer 1 and place 147 answers 22, while the others listed answer 0. A
// component may depend on these values, so a reserved place cannot simply be made to answer 0.
TEST_F(ContextTable, ReservedPlacesAnswerTheirFixedValues) {
  IExecContext* p = Table();
  const struct {
    uint32_t (IExecContext::*pOperation)() noexcept;
    uint32_t nAnswer;
  } cases[] = {
      {&IExecContext::Reserved2, 0},   {&IExecContext::Reserved60, 0},  {&IExecContext::Reserved93, 0},
      {&IExecContext::Reserved109, 0}, {&IExecContext::Reserved110, 0}, {&IExecContext::Reserved114, 1},
      {&IExecContext::Reserved115, 0}, {&IExecContext::Reserved116, 0}, {&IExecContext::Reserved118, 0},
      {&IExecContext::Reserved119, 0}, {&IExecContext::Reserved129, 0}, {&IExecContext::Reserved136, 0},
      {&IExecContext::Reserved147, 22}, {&IExecContext::Reserved150, 1}, {&IExecContext::Reserved162, 0},
      {&IExecContext::Reserved163, 0}, {&IExecContext::Reserved177, 0}, {&IExecContext::Reserved178, 0},
      {&IExecContext::Reserved230, 0}, {&IExecContext::Reserved247, 0}, {&IExecContext::Reserved270, 0},
      {&IExecContext::Reserved272, 0}, {&IExecContext::Reserved284, 0},
  };
  // The call through a member pointer still goes through the table, so it runs what a component
  // would run. The message gives the place, as the row itself has no name to print.
  for (const auto& c : cases) EXPECT_EQ((p->*c.pOperation)(), c.nAnswer) << nPlaceOf(c.pOperation);
  // These two take two words, so they do not fit the list above and are called by name.
  EXPECT_EQ(p->nForward270(1, 2), 0u);
  EXPECT_EQ(p->nForward272(1, 2), 0u);
}

// The query of an object's interface without an object answers "no
// interface", not 0, which would tell the caller its output was written.
TEST_F(ContextTable, TheObjectInterfaceQueryIsNeverAnsweredAsDone) {
  CTypedValue out;
  EXPECT_EQ(Table()->nQueryObjectInterface(0, nullptr, &out, 0), 0x80000003u);
  // The output must stay as it was, since the answer tells the caller that nothing was written.
  EXPECT_TRUE(out.bIsEmpty());
}

TEST_F(ContextTable, ThePlacesThatDoNothingLeaveTheContextAsItIs) {
  IExecContext* p = Table();
  // These operations return nothing, so the test can judge them just by what they leave behind in
  // the context and in the host.
  void (IExecContext::*const apOperations[])() noexcept = {
      &IExecContext::Reserved3,   &IExecContext::Reserved4,   &IExecContext::Reserved5,
      &IExecContext::Reserved27,  &IExecContext::Reserved28,  &IExecContext::Reserved29,
      &IExecContext::Reserved30,  &IExecContext::Reserved31,  &IExecContext::Reserved32,  &IExecContext::Reserved33,
      &IExecContext::Reserved34,  &IExecContext::Reserved35,  &IExecContext::Reserved36,  &IExecContext::Reserved37,
      &IExecContext::Reserved38,  &IExecContext::Reserved39,  &IExecContext::Reserved40,  &IExecContext::Reserved41,
      &IExecContext::Reserved42,  &IExecContext::Reserved43,  &IExecContext::Reserved44,  &IExecContext::Reserved45,
      &IExecContext::Reserved46,  &IExecContext::Reserved47,  &IExecContext::Reserved48,  &IExecContext::Reserved49,
      &IExecContext::Reserved50,  &IExecContext::Reserved51,  &IExecContext::Reserved79,  &IExecContext::Reserved92,
      &IExecContext::Reserved98,  &IExecContext::Reserved99,  &IExecContext::Reserved117, &IExecContext::Reserved184,
      &IExecContext::Reserved186, &IExecContext::Reserved215, &IExecContext::Reserved228, &IExecContext::Reserved281,
      &IExecContext::Reserved285, &IExecContext::Reserved299,
  };
  // A value other than 0 is needed here, or an operation that clears the flags would go unnoticed.
  context.m_nUserFlags = 0x5;
  for (auto pOperation : apOperations) (p->*pOperation)();
  EXPECT_EQ(context.nStackDepth(), 0u);
  EXPECT_EQ(context.m_nState, kStateRunning);
  EXPECT_EQ(context.m_nUserFlags, 0x5u);
  EXPECT_EQ(context.m_clError.nLevel, kLevelNone);
  // An empty list shows that none of these places was handed on to the machine.
  EXPECT_TRUE(host.machine.empty());
}

// --- User flags.

TEST_F(ContextTable, SharedBitsOfTheUserFlags) {
  // Code 19 asks whether the flags and the value have a bit in common. 0x6 and 0x4 share bit 2,
  // and the answer is 1, not the shared bits themselves. 0x6 and 0x9 share none, so the answer is
  // 0.
  const struct {
    uint32_t nFlags;
    uintptr_t nValue;
    uintptr_t nAnswer;
  } cases[] = {
      {0xffffffffu, 0, 0},  // no bit asked: no bit shared
      {0x6, 0x4, 1},
      {0x6, 0x9, 0},
      {0, 0x1, 0},
  };
  for (const auto& c : cases) {
    // Setting replaces the whole word. The rows rely on this, because the first one leaves all
    // bits set.
    Table()->SetUserFlags(c.nFlags);
    EXPECT_EQ(Table()->nUserFlags(19, c.nValue), c.nAnswer) << c.nFlags << " " << c.nValue;
  }
  // Code 19 is answered from the context alone, without telling the machine.
  EXPECT_TRUE(host.machine.empty());
}

// Code 16 adds bits and code 17 removes them. The context changes its own word, passes the code
// and the value on, and returns the machine's answer.
TEST_F(ContextTable, SettingAndClearingUserFlagsTellsTheMachine) {
  IExecContext* p = Table();
  p->SetUserFlags(0x1);
  EXPECT_EQ(p->nUserFlags(16, 0x4 | 0x10), 77u);
  // 0x1 joined with 0x14 gives 0x15. Removing 0x4 afterwards leaves 0x11, so bits that were not
  // named keep their state.
  EXPECT_EQ(context.m_nUserFlags, 0x15u);
  // Bit 2, the value 0x4, also suspends queued events for as long as it is set.
  EXPECT_TRUE(bQueuedEventsSuspended());
  EXPECT_EQ(p->nUserFlags(17, 0x4), 77u);
  EXPECT_EQ(context.m_nUserFlags, 0x11u);
  EXPECT_FALSE(bQueuedEventsSuspended());
  ASSERT_EQ(host.machine.size(), 2u);
  EXPECT_EQ(host.machine[0].nPlace, 13u);
  EXPECT_EQ(host.machine[0].words, (std::vector<uintptr_t>{16, 0x14}));
  EXPECT_EQ(host.machine[1].words, (std::vector<uintptr_t>{17, 0x4}));
  // Setting bit 2 did not call the gate. Clearing it did so once, at place 27 with two zero words.
  ASSERT_EQ(host.gate.size(), 1u);
  EXPECT_EQ(host.gate[0].nPlace, 27u);
  EXPECT_EQ(host.gate[0].words, (std::vector<uintptr_t>{0, 0}));
  // Clearing a bit other than 2 leaves queued events and the gate alone.
  p->nUserFlags(16, 0x4);
  // Bit 2 is set again at this point, so the clearing of 0x10 has something it could wrongly
  // resume.
  p->nUserFlags(17, 0x10);
  EXPECT_TRUE(bQueuedEventsSuspended());
  EXPECT_EQ(host.gate.size(), 1u);
  // The suspension is asked for without naming a context, so it would outlast this one. Clearing
  // the bit leaves the events running for later tests.
  p->nUserFlags(17, 0x4);
}

TEST_F(ContextTable, OtherUserFlagCodesReadTheContextOrGoToTheMachine) {
  IExecContext* p = Table();
  // Code 7 reports on the event flags of the context and not on its user flags. It gives 0 while
  // they are 0 and 1 once bit 0 is set.
  EXPECT_EQ(p->nUserFlags(7, 0), 0u);
  context.m_nEventFlags = 0x1;
  EXPECT_EQ(p->nUserFlags(7, 0), 1u);
  // Without running code or a saved call state there is no code to ask.
  EXPECT_EQ(p->nUserFlags(13, 5), 0u);
  EXPECT_EQ(p->nUserFlags(18, 5), 0u);
  SCodeBlock block;
  CRunningCode caller(&block);
  // The caller's code is in the second field of the saved call state. Code 18 asks that code,
  // although the context has no running code of its own.
  SCallSave save{nullptr, &caller, nullptr};
  context.m_pCallSave = &save;
  EXPECT_EQ(p->nUserFlags(18, 5), 1005u);
  EXPECT_EQ(host.pAsked, &caller);
  // The saved state is a local of this test while the context belongs to the fixture, so the
  // pointer is taken back before the local goes away.
  context.m_pCallSave = nullptr;
  EXPECT_TRUE(host.machine.empty());
  // A code that the context does not handle itself goes to the machine with both words unchanged.
  EXPECT_EQ(p->nUserFlags(40, 9), 77u);
  ASSERT_EQ(host.machine.size(), 1u);
  EXPECT_EQ(host.machine[0].words, (std::vector<uintptr_t>{40, 9}));
}

// --- The virtual machine's operations.

TEST_F(ContextTable, RequestsGoToTheMachinesOperation9) {
  IExecContext* p = Table();
  // The short form has no fifth word for the machine. It puts 0 there and moves its own last
  // argument to the sixth place, so 1, 2, 3, 4, 5 arrives as 1, 2, 3, 4, 0, 5. The long form
  // passes its six words as they are.
  EXPECT_EQ(p->nVMRequest(1, 2, 3, 4, 5), 77u);
  EXPECT_EQ(p->nVMRequestEx(1, 2, 3, 4, 5, 6), 77u);
  EXPECT_EQ(p->nVMOperation12(), 77u);
  ASSERT_EQ(host.machine.size(), 3u);
  EXPECT_EQ(host.machine[0].nPlace, 9u);
  EXPECT_EQ(host.machine[0].words, (std::vector<uintptr_t>{1, 2, 3, 4, 0, 5}));
  EXPECT_EQ(host.machine[1].words, (std::vector<uintptr_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(host.machine[2].nPlace, 12u);
  // Operation 12 takes no arguments, yet the machine is given two words, both 0.
  EXPECT_EQ(host.machine[2].words, (std::vector<uintptr_t>{0, 0}));
}

// A context may be used with no host installed. Numbers are then 0 and objects null, but a text is
// still a valid empty string, which callers can read without a null check.
TEST_F(ContextTable, WithoutAHostTheMachinesOperationsAnswerNothing) {
  InstallContextTableHost(nullptr);
  IExecContext* p = Table();
  EXPECT_EQ(p->nVMRequest(1, 2, 3, 4, 5), 0u);
  EXPECT_EQ(p->pComponentObject(3), nullptr);
  EXPECT_EQ(p->nLibraryOperation(u"Tools"), 0u);
  EXPECT_EQ(std::u16string(p->pszElementName(3, 4)), u"");
}

// The answer is true when the argument is 1 and at least one of the bits 0x10, 0x80 and 0x200 is
// set. 0x40 is not one of them. The last row has all three bits (0x290) but the argument 2, and so
// gives false.
TEST_F(ContextTable, KeyOptionsOfTheMachine) {
  const struct {
    uint32_t nOptions;
    uint32_t a;
    bool bAnswer;
  } cases[] = {
      {0x10, 1, true}, {0x80, 1, true}, {0x200, 1, true}, {0x40, 1, false}, {0x10, 0, false}, {0x290, 2, false},
  };
  for (const auto& c : cases) {
    InterpreterHooks().nOptionWord = c.nOptions;
    EXPECT_EQ(Table()->bVMKeyOptions(c.a), c.bAnswer) << c.nOptions << " " << c.a;
  }
}

// --- The project link and the project scope.

TEST_F(ContextTable, ProjectLinkOperations) {
  sourcetest::CTestProject project;
  int element = 0, other = 0;
  SProjectLink* pLink = pNewProjectLink(&project);
  ASSERT_NE(pLink, nullptr);
  // The fields get values that differ from one another, so a copy that mixes them up or skips one
  // is noticed.
  pLink->nElementNumber = 8;
  pLink->nValue = 3;
  pLink->pProjectElement = &element;
  pLink->nPendingAction = 2;
  pLink->creation.anCompare[0] = 1;
  // The link is the last constructor argument. The project was declared earlier, so it outlives
  // the contexts that refer to it.
  CExecContext linked(nullptr, nullptr, nullptr, nullptr, 0, pLink);
  IExecContext* p = &linked;
  EXPECT_EQ(p->pGetProjectLink(), pLink);
  EXPECT_EQ(p->nProjectLinkNumber(), 8);
  EXPECT_TRUE(p->bIsProjectLinkNumber(8, 0));
  EXPECT_FALSE(p->bIsProjectLinkNumber(7, 0));

  SProjectLink* pCopy = p->pNewProjectLinkCopy();
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pLink);
  // The copy has no owner until a context takes it, which happens below.
  EXPECT_TRUE(bProjectLinkUnowned(pCopy));
  EXPECT_EQ(pCopy->pProject, &project);
  EXPECT_EQ(pCopy->nElementNumber, 8);
  EXPECT_EQ(pCopy->nValue, 3);
  EXPECT_EQ(pCopy->pProjectElement, &element);
  // The original has the action 2 pending. The copy starts with none, so the action is not carried
  // over with the other fields.
  EXPECT_EQ(pCopy->nPendingAction, 0);
  EXPECT_EQ(pCopy->creation.anCompare[0], 1u);
  EXPECT_EQ(pCopy->pszName, nullptr);

  // The copy designates the same project; another element does not; a
  // context without a link shares no project.
  CExecContext same(nullptr, nullptr, nullptr, nullptr, 0, pCopy);
  // This link has the same project but another element, so an equal project pointer is not enough
  // for two contexts to count as the same.
  SProjectLink* pOtherLink = pNewProjectLink(&project);
  pOtherLink->pProjectElement = &other;
  CExecContext another(nullptr, nullptr, nullptr, nullptr, 0, pOtherLink);
  EXPECT_TRUE(p->bSameProject(&same));
  EXPECT_FALSE(p->bSameProject(&another));
  EXPECT_FALSE(p->bSameProject(&context));
  EXPECT_FALSE(p->bSameProject(nullptr));
  // The fixture's context was built without a link, so there is nothing to copy and the answer is
  // null.
  EXPECT_EQ(Table()->pNewProjectLinkCopy(), nullptr);
}

TEST_F(ContextTable, ElementRecordsAndLibrariesOfTheProject) {
  sourcetest::CTestProject project;
  // The records and libraries come from the installed host. The context needs a link all the same,
  // as the host's functions are given one.
  CExecContext linked(nullptr, nullptr, nullptr, nullptr, 0, pNewProjectLink(&project));
  IExecContext* p = &linked;
  EXPECT_EQ(std::u16string(p->pszElementName(3, 4)), u"Form1");
  EXPECT_EQ(std::u16string(p->pszElementNameAlias(3, 4)), u"Form1");
  EXPECT_EQ(p->nElementInfoA(3, 4), 11u);
  EXPECT_EQ(p->nElementInfoB(3, 4), 22u);
  // The host refuses (3, 5). The context turns that into an empty text and the number 0, not into
  // a null pointer.
  EXPECT_EQ(std::u16string(p->pszElementName(3, 5)), u"");
  EXPECT_EQ(p->nElementInfoA(3, 5), 0u);
  // Names are compared without regard to case, so this finds Reports at index 1 and gives 500 + 1.
  EXPECT_EQ(p->nLibraryOperation(u"rePORTS"), 501u);
  // The whole name must match. The beginning of Tools is not enough, and a null name finds
  // nothing.
  EXPECT_EQ(p->nLibraryOperation(u"Tool"), 0u);
  EXPECT_EQ(p->nLibraryOperation(nullptr), 0u);
}

// A component reaches these by their numbers alone.
TEST_F(ContextTable, ProjectItemAndStringOrderModeByTheirNumbers) {
  // The address has to come from the interface pointer. Numbered calls look for the table at that
  // address, and a base class can lie at another address than the whole object.
  void* machine = Table();
  // With 1 as the first word the answer is null, and the host is not asked at all.
  EXPECT_EQ(CallNumberedOperation<void*>(machine, kMachineProjectItem, uintptr_t(1), uintptr_t(5)), nullptr);
  EXPECT_TRUE(host.projectItemWords.empty()) << "only the item of word 0 is looked for";
  EXPECT_EQ(pProjectDescriptionBlocks(machine, 5), static_cast<void*>(&host.projectItemWords));
  EXPECT_EQ(host.projectItemWords, std::vector<uintptr_t>{5});
  InstallContextTableHost(nullptr);
  EXPECT_EQ(pProjectDescriptionBlocks(machine, 0), nullptr);
  const uint32_t anPair[2] = {3, 0};
  Table()->SetContextComparison(anPair);
  // The mode is read from the context's own pair, so it is available even though the host was
  // removed above.
  EXPECT_EQ(nMachineStringOrderMode(machine), 3u);
}

// --- Comparison settings.

TEST_F(ContextTable, ComparisonSettingsOfTheCallOrTheContext) {
  IExecContext* p = Table();
  // The first number of the pair is the order mode and the second holds the comparison flags.
  const uint32_t anPair[2] = {2, 0x30};
  p->SetContextComparison(anPair);
  EXPECT_EQ(p->nStringOrderMode(), 2u);
  EXPECT_EQ(p->nComparisonFlags(), 0x30u);
  // Once the call has settings of its own, they are the ones handed out: 3 and 0x5 instead of the
  // context's 2 and 0x30.
  context.m_CallCompare[0] = 3;
  context.m_CallCompare[1] = 0x5;
  // Filled with 9 so that a number left unwritten would show.
  uint32_t anOut[2] = {9, 9};
  p->GetComparisonPair(anOut);
  EXPECT_EQ(anOut[0], 3u);
  EXPECT_EQ(anOut[1], 0x5u);
  EXPECT_EQ(p->nTouchComparison(), 0u);
  // Neither the settings of the call nor the touching operation may change the context's own pair.
  EXPECT_EQ(context.m_ContextCompare[0], 2u);
}

// Modes 1 and 2 count as binary, 0 and 3 do not, so a test for a mode other than 0 would be wrong.
TEST_F(ContextTable, BinaryStringOrderModes) {
  const struct {
    uint32_t nMode;
    bool bBinary;
  } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    const uint32_t anPair[2] = {c.nMode, 0};
    Table()->SetContextComparison(anPair);
    EXPECT_EQ(Table()->bBinaryStringOrder(), c.bBinary) << c.nMode;
  }
}

// --- Members and interfaces of the context.

TEST_F(ContextTable, TheStateTheKeyHandlerAndTheInterfaces) {
  IExecContext* p = Table();
  context.m_nState = kStateStopped;
  EXPECT_EQ(p->nGetState(), kStateStopped);
  EXPECT_FALSE(p->bKeyHandlerFromVM());
  context.m_nKeyFlags = kKeyHandlerFromMachine;
  EXPECT_TRUE(p->bKeyHandlerFromVM());
  // A null context gives a null interface for both queries.
  EXPECT_EQ(p->pCallbackInterface(nullptr), nullptr);
  EXPECT_EQ(p->pPositionInterface(nullptr), nullptr);
  IContextLibraryAccess* pAccess = p->pCallbackInterface(p);
  ASSERT_NE(pAccess, nullptr);
  EXPECT_EQ(pAccess->nLibraryAccessVersion(), 18u);
  EXPECT_EQ(pAccess->LibraryAccessReserved1(), 0u);
  // The expected address comes from a cast to that base, because the base may lie at an offset
  // within the context.
  EXPECT_EQ(p->pPositionInterface(p), static_cast<IContextPositionText*>(&context));
}

TEST_F(ContextTable, TheSetUpResultValueIsEmptiedFirst) {
  CTypedValue value;
  value.SetString(u"left over");
  Table()->SetSetupResultValue(&value);
  EXPECT_TRUE(value.bIsEmpty());
  // The context keeps the address of the caller's value, not a copy of it.
  EXPECT_EQ(context.m_pSetupResultValue, &value);
}

TEST_F(ContextTable, ThePositionTextNamesTheProjectTheCodeAndTheLine) {
  sourcetest::CTestProject project;
  SProjectLink* pLink = pNewProjectLink(&project);
  HStrAssign(&pLink->pszName, u"Shop");
  CExecContext linked(nullptr, nullptr, nullptr, nullptr, 0, pLink);
  SCodeBlock block;
  block.elementName = u"Form1";
  block.codeName = u"Click";
  const uint8_t abCode[] = {0};
  block.pCode = abCode;
  block.nSize = 1;
  block.lines = {{0, 12}};
  CRunningCode code(&block);
  linked.m_pCodeInstance = &code;
  char16_t* pszText = nullptr;
  // The text starts out filled, to show that the position is added to it and does not replace it.
  HStrAssign(&pszText, u"at ");
  linked.pPositionInterface(&linked)->WritePosition(&pszText);
  EXPECT_EQ(std::u16string(pszText), u"at Shop:Form1.Click\t12\t");
  linked.m_pCodeInstance = nullptr;
  // Without running code only the separator is written.
  HStrAssign(&pszText, u"");
  linked.WritePosition(&pszText);
  EXPECT_EQ(std::u16string(pszText), u"\t");
  // The string belongs to the test, since writing to it just changed the text behind its pointer.
  HStrFree(&pszText);
}

}  // namespace
