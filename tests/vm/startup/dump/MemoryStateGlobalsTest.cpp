// The memory state holds the project's global variables of the context it
// is taken from: a text global's block linked from the globals' owner, a
// number global nothing; without a context only the opening header. The
// locals of the code running in the context are linked from that code.
// The machine's memory state begins with its running project.
#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/TestProject.h"
#include "tests/vm/startup/dump/ReportRecords.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/code/codemodules/CodeModule.h"
#include "vm/types/state/SingleThreadMode.h"
#include "vm/startup/dump/MemoryReport.h"
#include "vm/startup/library/VirtualMachine.h"
#include "vm/startup/run/RunProject.h"
#include "vm/startup/run/RunRoad.h"
#include "vm/types/variablemodel/Variable.h"

using reportrecords::Records;
using reportrecords::SSeen;
using sourcetest::CTestProject;

namespace {

CVariable* AddGlobal(CExecContext& context, const char16_t* name, uint16_t code, uint32_t size) {
  SCodeVariable declaration;
  declaration.pszName = name;
  declaration.nTypeCode = code;
  declaration.nStorageSize = size;
  declaration.type = CValueType(code, 0);
  CXError error;
  CVariableFrame& frame = context.m_pDefaultInstance->frame;
  EXPECT_TRUE(frame.bReserve(1));
  EXPECT_TRUE(frame.bBind(declaration, nullptr, &context, &error));
  context.m_pDefaultInstance->nState = 2;
  return frame.pAt(frame.nCount() - 1);
}

TEST(MemoryStateGlobalsTest, TheContextsGlobalsAreWalkedFromTheirOwner) {
  CTestProject project;
  CExecContext context(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  CVariable* title = AddGlobal(context, u"Title", kTypeString, 4);
  AddGlobal(context, u"Count", kTypeInt32, 4);
  auto* text = static_cast<CRefString*>(title->pGetData());
  ASSERT_EQ(text->nAssignWideZ(u"report"), 0);

  CVM vm(nullptr);
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, &context);
  vm.CollectMemoryState(report);
  const uintptr_t owner = reinterpret_cast<uintptr_t>(context.m_pDefaultInstance);
  const uintptr_t chars = reinterpret_cast<uintptr_t>(text->pText());
  const std::vector<SSeen> expected = {
      {kRecordBlock, chars, 6 * 2 + 2, kTypeString},
      {kRecordLink, owner, chars, 0},
  };
  EXPECT_EQ(Records(report), expected);
  EXPECT_EQ(report.nTotal(), 14u);

  CMemoryReport alone(visited, kReportWriteOnce, nullptr);
  vm.CollectMemoryState(alone);
  EXPECT_EQ(alone.Stream().nSize(), kChunkHeaderSize);
}

TEST(MemoryStateGlobalsTest, TheGlobalsOfTheThreadsOtherContextsAreWalkedOnceFromTheirOwners) {
  CTestProject project, component;
  CExecContext context(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  CExecContext other(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&component));
  CExecContext sharing(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&component));
  sharing.m_pDefaultInstance = other.m_pDefaultInstance;  // a context that runs with another's globals
  CVariable* name = AddGlobal(other, u"Name", kTypeString, 4);
  auto* text = static_cast<CRefString*>(name->pGetData());
  ASSERT_EQ(text->nAssignWideZ(u"comp"), 0);

  CVM vm(nullptr);
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, &context);
  vm.CollectMemoryState(report);
  const uintptr_t owner = reinterpret_cast<uintptr_t>(other.m_pDefaultInstance);
  const uintptr_t chars = reinterpret_cast<uintptr_t>(text->pText());
  const std::vector<SSeen> expected = {
      {kRecordBlock, chars, 4 * 2 + 2, kTypeString},
      {kRecordLink, owner, chars, 0},
  };
  EXPECT_EQ(Records(report), expected) << "the shared owner is walked once";
  sharing.m_pDefaultInstance = &sharing.m_clDefaultInstance;
}

TEST(MemoryStateGlobalsTest, TheRunningCodesLocalsAreWalkedFromTheCode) {
  CTestProject project;
  CExecContext context(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
  alignas(CRefString) uint8_t storage[sizeof(CRefString)];
  auto* text = new (storage) CRefString;
  ASSERT_EQ(text->nAssignWideZ(u"abc"), 0);
  CVariable* local = pAllocVariable(CValueType(kTypeString, 0), storage, nullptr, 0);
  ASSERT_NE(local, nullptr);
  SCodeBlock block;
  CRunningCode code(&block, 2);  // the second local is not there: skipped
  code.SetLocal(0, local);
  local->Release();
  context.m_pCodeInstance = &code;

  CVM vm(nullptr);
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, &context);
  vm.CollectMemoryState(report);
  const uintptr_t chars = reinterpret_cast<uintptr_t>(text->pText());
  const std::vector<SSeen> expected = {
      {kRecordBlock, chars, 3 * 2 + 2, kTypeString},
      {kRecordLink, reinterpret_cast<uintptr_t>(&code), chars, 0},
  };
  EXPECT_EQ(Records(report), expected);
  context.m_pCodeInstance = nullptr;
  text->~CRefString();
}

// The program lock as a context takes it: counted, and refused on demand.
struct SLockCounts {
  int takes = 0, releases = 0;
  bool refuse = false;
} gLock;
bool bCountedTake(CExecContext*) noexcept {
  ++gLock.takes;
  return !gLock.refuse;
}
void CountedRelease(CExecContext*) noexcept { ++gLock.releases; }

TEST(MemoryStateGlobalsTest, WhileThreadsRunTheWalkHoldsTheProgramLock) {
  const struct {
    bool refuse;
    int releases;
    size_t records;  // a refused lock: the opening header alone
  } rows[] = {{false, 1, 2}, {true, 0, 0}};
  for (const auto& row : rows) {
    CTestProject project;
    CExecContext context(nullptr, nullptr, nullptr, nullptr, 5, pNewProjectLink(&project));
    CVariable* title = AddGlobal(context, u"Title", kTypeString, 4);
    ASSERT_EQ(static_cast<CRefString*>(title->pGetData())->nAssignWideZ(u"x"), 0);
    context.m_pfnLockComponentVariables = bCountedTake;
    context.m_pfnUnlockComponentVariables = CountedRelease;
    gLock = {0, 0, row.refuse};

    CVM vm(nullptr);
    CVisitedBlocks visited;
    CMemoryReport report(visited, kReportWriteOnce, &context);
    const bool single = gbSingleThread.exchange(false);
    const bool collected = vm.CollectMemoryState(report);
    gbSingleThread.store(single);
    EXPECT_EQ(collected, !row.refuse) << "a refused walk is not to be kept";
    EXPECT_EQ(gLock.takes, 1) << row.refuse;
    EXPECT_EQ(gLock.releases, row.releases) << row.refuse;
    EXPECT_EQ(Records(report).size(), row.records) << row.refuse;
    EXPECT_GE(report.Stream().nSize(), kChunkHeaderSize);
  }
}

TEST(MemoryStateGlobalsTest, TheMachinesMemoryStateBeginsWithItsRunningProject) {
  CVM vm(nullptr);
  ASSERT_TRUE(vm.bCreateMainThread());
  ASSERT_TRUE(vm.bCreateProjectObjects());
  CProject* project = vm.Run().project->pProject();
  ASSERT_NE(project, nullptr);
  CVisitedBlocks visited;
  CMemoryReport report(visited, kReportWriteOnce, nullptr);
  ASSERT_TRUE(vm.CollectMemoryState(report));
  const std::vector<reportrecords::SObject> objects = reportrecords::Objects(report);
  const std::u16string name = vm.Run().project->RecordedProject().name;
  const std::vector<reportrecords::SObject> expected = {
      {kProjectObjectTag, reinterpret_cast<uintptr_t>(project), kProjectObjectCategory, 0,
       reportrecords::NameRecord(name)}};
  EXPECT_EQ(objects, expected) << "a project without libraries: itself alone";
}

}  // namespace
