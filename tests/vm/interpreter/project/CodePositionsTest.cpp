#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RefusingDatabase.h"
#include "common/heapstrings/HeapString.h"
#include "vm/interpreter/project/CodePositions.h"
#include "vm/interpreter/loops/DatabaseBrowse.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/variablemodel/Variable.h"
#include "vm/types/variablemodel/StorageValues.h"

namespace {

class CodePositionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.Load("OP_PUSH_INT32 1\nOP_RETURN_VALUE", 600);
    h.block.elementName = u"WIN_Main";
    h.block.codeName = u"Click";
    h.block.lines = {{0, 12}};
  }
  // Makes the loaded code the running one, standing after its first opcode.
  void Running() {
    h.code->SetPosition(1);
    h.context.m_pCodeInstance = h.code.get();
  }
  CInterpreterHarness h;
};

TEST_F(CodePositionsTest, ThePositionNamesTheRunningCodeAndItsLine) {
  Running();
  CXError error;
  h.context.AddCodePositionToError(&error);
  ASSERT_NE(error.pszPosition, nullptr);
  EXPECT_EQ(std::u16string(error.pszPosition), u"WIN_Main.Click");
  ASSERT_NE(error.pszPositionOwner, nullptr);
  EXPECT_EQ(std::u16string(error.pszPositionOwner), u"WIN_Main");
  EXPECT_EQ(error.wLine, 12);
  EXPECT_EQ(error.wColumn, 0);
  EXPECT_GE(error.tabInfo.nCount(), 3u) << "call stack, description, date and time";
  h.context.m_pCodeInstance = nullptr;
}

TEST_F(CodePositionsTest, TheLineIsThatOfTheOpcodeReadOrOfTheNextOne) {
  h.block.lines = {{0, 12}, {2, 13}};
  h.code->SetPosition(2);  // the opcode read stands at 1, the next one at 2
  h.context.m_pCodeInstance = h.code.get();
  struct SCase {
    const char* pszName;
    int nWay;  // 0 and 1: AddErrorPosition with that flag; 2: table place 282
    uint16_t nLine;
  } const cases[] = {{"the next opcode's", 0, 13}, {"the opcode read", 1, 12}, {"table place 282", 2, 12}};
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszName);
    CXError error;
    if (k.nWay == 2)
      static_cast<IExecContext&>(h.context).AddCodePositionToError(&error);
    else
      h.context.AddErrorPosition(&error, k.nWay == 1);
    EXPECT_EQ(error.wLine, k.nLine);
    ASSERT_NE(error.pszPosition, nullptr);
    EXPECT_EQ(std::u16string(error.pszPosition), u"WIN_Main.Click");
  }
  h.context.m_pCodeInstance = nullptr;
}

TEST_F(CodePositionsTest, APositionAlreadyWrittenIsKept) {
  Running();
  CXError error;
  HStrAssign(&error.pszPosition, u"First");
  error.wLine = 3;
  h.context.AddCodePositionToError(&error);
  EXPECT_EQ(std::u16string(error.pszPosition), u"First");
  EXPECT_EQ(error.wLine, 3);
  EXPECT_EQ(error.pszPositionOwner, nullptr);
  h.context.m_pCodeInstance = nullptr;
}

TEST_F(CodePositionsTest, WithoutRunningCodeOnlyTheCallContextIsAdded) {
  CXError error;
  h.context.AddCodePositionToError(&error);
  EXPECT_EQ(error.pszPosition, nullptr);
  EXPECT_EQ(error.wLine, 0);
  EXPECT_GE(error.tabInfo.nCount(), 3u);
}

int gnMade = 0;
int gDatabase = 0;
IDatabaseContext* pMake(CExecContext*, CXError*) noexcept {
  ++gnMade;
  return reinterpret_cast<IDatabaseContext*>(&gDatabase);
}

TEST_F(CodePositionsTest, TheDatabaseContextIsMadeOnceOrReportedAbsent) {
  CExecContext& c = h.context;
  // Absent: the flag asks for error 1023.
  EXPECT_EQ(pGetDatabaseContext(&c, &c.m_clError), nullptr);
  EXPECT_FALSE(c.bEnsureDatabaseContext(false));
  EXPECT_EQ(c.m_clError.nCode, 0);
  EXPECT_FALSE(static_cast<IExecContext&>(c).bEnsureDatabaseContext(true));
  EXPECT_EQ(c.m_clError.nCode, 1023);
  c.m_clError.Reset();

  gnMade = 0;
  SetDatabaseContextProvider(pMake);
  EXPECT_EQ(pGetDatabaseContext(&c, nullptr), reinterpret_cast<IDatabaseContext*>(&gDatabase));
  EXPECT_TRUE(c.bEnsureDatabaseContext(true));
  EXPECT_EQ(pGetDatabaseContext(&c, nullptr), reinterpret_cast<IDatabaseContext*>(&gDatabase));
  EXPECT_EQ(gnMade, 1) << "the context keeps the one it got";
  EXPECT_EQ(c.m_clError.nCode, 0);
  SetDatabaseContextProvider(nullptr);
}

// A data-source variable (code 70, with or without the null mark) needs the
// context's database context: refused with 1023 without one (and without a
// context), set up holding nothing with one.
TEST_F(CodePositionsTest, ADataSourceVariableNeedsTheDatabaseContext) {
  struct SCase {
    uint16_t nCode;
    bool bWithContext;
    bool bProvider;
    bool bMade;
    uint32_t nError;
  } const cases[] = {
      {70, true, false, false, 1023}, {70, false, true, false, 1023}, {70, true, true, true, 0},
      {70 | 0x100, true, false, false, 1023}, {70 | 0x100, true, true, true, 0},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.nCode << " context " << k.bWithContext << " provider " << k.bProvider);
    SetDatabaseContextProvider(k.bProvider ? pMake : nullptr);
    alignas(8) uint8_t storage[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CVariable* pVariable = pAllocVariable(CValueType(k.nCode, 0), storage, nullptr, 0);
    ASSERT_NE(pVariable, nullptr);
    CXError error;
    EXPECT_EQ(pVariable->bInitStorage(0, k.bWithContext ? &h.context : nullptr, &error), k.bMade);
    EXPECT_EQ(error.nCode, k.nError);
    EXPECT_EQ(LoadStorage<void*>(storage), nullptr);
    pVariable->FreeVariableStorage();
    pVariable->Release();
    h.context.m_pDatabaseContext = nullptr;
  }
  SetDatabaseContextProvider(nullptr);
}

// A database context that only records the errors it is told of.
class CNoticeDatabase final : public sourcetest::CRefusingDatabase {
 public:
  void DatabaseErrorTaken(int32_t nCode) noexcept override { told.push_back(nCode); }
  std::vector<int32_t> told;
};

TEST_F(CodePositionsTest, ADatabaseErrorTakenByTheHandlingIsToldToTheDatabaseContext) {
  struct SCase {
    uint32_t nAction;
    int32_t nCode;
    bool bTold;
    uint32_t nLabel = 0;
  } const cases[] = {
      {kActionLeave, 70000, true},  {kActionLeave, 79999, true},  {kActionLeave, 69999, false},
      {kActionLeave, 80000, false}, {kActionNone, 70001, false}, {kActionLeaveValue, 75000, true},
      // Without an error label, or with one outside the code (6 bytes), the
      // record counts as not handled.
      {kActionGotoLabel, 75000, false},
      {kActionGotoLabel, 75000, true, 5},
      {kActionGotoLabel, 75000, false, 6},
  };
  CNoticeDatabase database;
  CExecContext& c = h.context;
  c.m_pDatabaseContext = &database;
  Running();
  for (const SCase& k : cases) {
    SCOPED_TRACE(testing::Message() << k.nAction << " " << k.nCode << " " << k.nLabel);
    database.told.clear();
    h.block.nErrorLabel = k.nLabel;
    h.code->SetPosition(1);
    SCodeHandling::FreeList(&h.code->m_handling.pErrorRecords);
    auto* pRecord = new CHandlingRecord;
    pRecord->m_nAction = k.nAction;
    SCodeHandling::Push(&h.code->m_handling.pErrorRecords, pRecord);
    c.m_clError2.Reset();
    c.m_clError2.nLevel = 2;
    c.m_clError2.nCode = k.nCode;
    c.bHandleNonFatalError();
    EXPECT_EQ(database.told, k.bTold ? std::vector<int32_t>{k.nCode} : std::vector<int32_t>{});
    c.ResetState();
  }
  c.m_pCodeInstance = nullptr;
  c.m_pDatabaseContext = nullptr;
}

}  // namespace
