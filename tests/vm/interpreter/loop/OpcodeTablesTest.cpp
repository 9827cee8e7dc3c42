// The opcode tables beyond the single instructions: which bytes each table
// leaves to the unknown instruction, what a chained comparison may call, the sub-operation table of opcode 239, and the
// traced call forms that replace their two entries for good.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"
#include "vm/interpreter/loop/Instructions.h"
#include "vm/interpreter/loop/OpcodeTables.h"

namespace {

using OpcodeTablesTest = CRaisedErrorsTest;

// Every byte of the base and version-7 tables has an instruction; the
// version-8 table leaves these seventeen to the unknown instruction. The
// entries filled at library start (the class views, the managed objects)
// count as bound: their installers run when the machine's objects load.
TEST_F(OpcodeTablesTest, OnlyTheVersion8TablesFreeBytesAreUnknown) {
  const std::set<int> kUnknownIn8 = {115, 116, 226, 227, 228, 229, 232, 237, 238,
                                     242, 243, 245, 248, 251, 252, 253, 255};
  const struct {
    const OpcodeHandler* pTable;
    int nTable;
  } tables[] = {{pBaseOpcodeTable(), 0}, {pVersion7OpcodeTable(), 7}, {pVersion8OpcodeTable(), 8}};
  for (const auto& t : tables) {
    for (int i = 0; i < 256; ++i) {
      const bool bUnknown = t.pTable[i].pfnHandler == OpUnknown;
      EXPECT_EQ(bUnknown, t.nTable == 8 && kUnknownIn8.count(i) == 1) << "table " << t.nTable << ", opcode " << i;
    }
  }
}

TEST_F(OpcodeTablesTest, AChainedComparisonCallsOnlyPushingComparisons) {
  struct SCase {
    const char* pszOpcodes;
    int32_t nError;  // 0: runs
    int32_t nResult;
  } const cases[] = {
      {"b:50 b:51", 0, 1},    // 1 < 3 <= 9
      {"b:54 b:51", 0, 0},    // 1 > 3 is false: the second is not made
      {"b:143 b:144", 0, 1},  // the integer forms
      {"b:20 b:51", int32_t(kErrInvalidInstruction), 0},   // a jump reads an offset that is not there
      {"b:50 b:241", int32_t(kErrInvalidInstruction), 0},  // itself, without end
      {"b:0 b:51", int32_t(kErrInvalidInstruction), 0},    // a return
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszOpcodes);
    gRaised = SRaised{};
    CInterpreterHarness h;
    h.Load(std::string("OP_PUSH_INT32 1\nOP_PUSH_INT32 3\nOP_PUSH_INT32 9\nOP_CHAINED_COMPARE ") + c.pszOpcodes +
               "\nOP_RETURN_VALUE",
           600);
    EXPECT_EQ(h.bRun(), c.nError == 0);
    EXPECT_EQ(gRaised.nCode, c.nError);
    if (!c.nError) {
      EXPECT_EQ(h.result.Get<int32_t>(), c.nResult);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

TEST_F(OpcodeTablesTest, Opcode239CallsItsFourSubOperations) {
  const OpcodeHandler* pTable = pSubOperationTable();
  for (uint32_t k = 0; k < kSubOperationCount; ++k) EXPECT_NE(pTable[k].pfnHandler, nullptr) << k;
  EXPECT_EQ(pTable[kSubOperationCount].pfnHandler, nullptr) << "the closing entry";
  struct SCase {
    const char* pszCode;
    int32_t nError;
    const char16_t* pszDetail;
  } const cases[] = {
      // Outside a debugger evaluation there is no scope to reach: code newer than the engine.
      {"OP_SUBTABLE b:0", int32_t(kErrCodeNewer), u"UEL = 33"},
      {"OP_SUBTABLE b:3", int32_t(kErrCodeNewer), u"UEL = 33"},
      {"OP_SUBTABLE b:4", int32_t(kErrInvalidInstruction), u"Instruction : 0x04"},
  };
  for (uint32_t nVersion : AllTableVersions()) {
    for (const SCase& c : cases) {
      SCOPED_TRACE(testing::Message() << nVersion << " " << c.pszCode);
      gRaised = SRaised{};
      CInterpreterHarness h;
      h.Load(std::string(c.pszCode) + "\nOP_RETURN", nVersion);
      EXPECT_FALSE(h.bRun());
      EXPECT_EQ(gRaised.nCode, c.nError);
      EXPECT_NE(gRaised.details.find(c.pszDetail), std::u16string::npos);
    }
  }
}

int gnTracedCalls = 0;
// Traced forms that count their calls and otherwise act as the entries
// they replace.
KP_OPCODE_CALL void TracedCall(CExecContext* p) noexcept {
  ++gnTracedCalls;
  OpUnknown(p);
}
KP_OPCODE_CALL void TracedCallEx(CExecContext* p) noexcept {
  gnTracedCalls += 100;
  OpUnknown(p);
}

TEST_F(OpcodeTablesTest, TracedCallFormsReplaceTheirTwoEntriesInTables7And8) {
  const OpcodeHandler* apTables[] = {pBaseOpcodeTable(), pVersion7OpcodeTable(), pVersion8OpcodeTable()};
  OpcodeFn aBefore[3][256];
  for (int t = 0; t < 3; ++t)
    for (int i = 0; i < 256; ++i) aBefore[t][i] = apTables[t][i].pfnHandler;
  InstallTracedCalls(TracedCall, TracedCallEx);
  EXPECT_TRUE(bTracedCallsInstalled());
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < 256; ++i) {
      const bool bTraced = t > 0 && (i == 32 || i == 109);
      if (!bTraced) {
        EXPECT_EQ(apTables[t][i].pfnHandler, aBefore[t][i]) << t << " " << i;
      }
    }
  }
  EXPECT_EQ(apTables[1][32].pfnHandler, TracedCall);
  EXPECT_EQ(apTables[2][109].pfnHandler, TracedCallEx);
  gnTracedCalls = 0;
  for (uint32_t nVersion : {102u, 509u, 600u}) {
    CInterpreterHarness h;
    // The base table's opcode 32 is the untraced call: its operands are
    // there, and without a count on the stack it stops the run.
    h.Load(nVersion == 102 ? "0x20 b:0 w:0 b:0 b:0\nOP_RETURN" : "0x20\n0x6D\nOP_RETURN", nVersion);
    h.bRun();
  }
  EXPECT_EQ(gnTracedCalls, 2) << "the first traced call stops each run; the base table is not traced";
  // The plain calls go back for the tests that run after this one.
  InstallTracedCalls(aBefore[1][32], aBefore[1][109]);
}

}  // namespace
