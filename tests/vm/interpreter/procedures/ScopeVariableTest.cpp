// The variable of another scope: the code an object record designates lends
// its variables to the running code, which reads and assigns them in place.
#include <gtest/gtest.h>

#include <string>

#include "common/values/TypeCodes.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/interpreter/errors/InterpreterErrors.h"

namespace {

// Reads the count without changing it: Release returns what is left once the reference added here
// is gone again.
int32_t nReferences(CVariable* pVariable) {
  pVariable->AddRef();
  return pVariable->Release();
}

// The owner's code has run before a test begins, and its harness keeps the code and the values of
// its locals, so that code run in a second harness can reach them through a record.
class ScopeVariableTest : public CRaisedErrorsTest {
 protected:
  // The owner's code with locals 0 = 5 and 1 = 7.
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    owner.AddLocal(kTypeInt32);
    owner.AddLocal(kTypeInt32);
    owner.Load("OP_PUSH_INT32 5\nOP_STORE_LOCAL 0\nOP_PUSH_INT32 7\nOP_STORE_LOCAL 1\nOP_PUSH_INT32 0\nOP_RETURN_VALUE",
               600);
    ASSERT_TRUE(owner.bRun());
  }
  // Installs the records (null for none) in the harness's context.
  void Install(CInterpreterHarness& h, void* pFirst, void* pSecond) {
    // The two records are the middle words of the scope, and the outer words stay null. The
    // instruction's b: operand picks between them, 0 for the first and 1 for the second.
    void* apWords[4] = {nullptr, pFirst, pSecond, nullptr};
    h.context.SwapScope(apWords);
  }

  CInterpreterHarness owner;
  void* record[2] = {nullptr, nullptr};
};

TEST_F(ScopeVariableTest, ReadsAndAssignsTheOwnersVariableThroughEitherRecord) {
  // A record designates its code by its second word; the first stays null.
  record[1] = owner.code.get();
  for (uint32_t nVersion : {509u, 600u}) {
    for (int nSub : {0, 1}) {
      SCOPED_TRACE(std::to_string(nVersion) + " record " + std::to_string(nSub));
      // Taken before the run, so that a reference the run keeps would show as a higher count
      // afterwards.
      const int32_t nHeld = nReferences(owner.code->pLocal(1));
      CInterpreterHarness h;
      Install(h, nSub == 0 ? record : nullptr, nSub == 1 ? record : nullptr);
      const std::string sub = "b:" + std::to_string(nSub);
      // The first push leaves a reference to variable 0 above the 40, and the assignment uses up
      // both. Variable 1 is then read through its reference, which gives the 7 stored by the
      // owner.
      h.Load("OP_PUSH_INT32 40\nOP_PUSH_SCOPE_VARIABLE " + sub + " w:0\nOP_ASSIGN_REF\n" +
                 "OP_PUSH_SCOPE_VARIABLE " + sub + " w:1\nOP_DEREF\nOP_RETURN_VALUE",
             nVersion);
      ASSERT_TRUE(h.bRun());
      EXPECT_EQ(gRaised.nCount, 0);
      EXPECT_EQ(h.result.Get<int32_t>(), 7);
      EXPECT_EQ(owner.nLocalInt32(0), 40) << "the owner's own variable, not a copy";
      EXPECT_EQ(h.context.nStackDepth(), 0u);
      EXPECT_EQ(nReferences(owner.code->pLocal(1)), nHeld) << "the pushed reference was given back";
    }
  }
}

TEST_F(ScopeVariableTest, AMissingRecordOrVariableOrAnUnknownFormIsRaised) {
  record[1] = owner.code.get();
  // A row says which of the two records are installed, the code to run and the error expected. The
  // owner has variables 0 and 1, so w:1 is pushed and popped without an error and w:2 raises. Form
  // 2 is refused even with both records installed, and with a different error from that of an
  // absent record.
  struct SCase {
    const char* pszName;
    bool bFirst, bSecond;
    const char* pszCode;
    int32_t nError;
  } const cases[] = {
      {"no record at all", false, false, "OP_PUSH_SCOPE_VARIABLE b:0 w:0", kErrInvalidInstruction},
      {"only the other record", true, false, "OP_PUSH_SCOPE_VARIABLE b:1 w:0", kErrInvalidInstruction},
      {"the last variable and one past it", true, false,
       "OP_PUSH_SCOPE_VARIABLE b:0 w:1\nOP_POP\nOP_PUSH_SCOPE_VARIABLE b:0 w:2", kErrInvalidInstruction},
      {"a third form", true, true, "OP_PUSH_SCOPE_VARIABLE b:2 w:0", kErrCodeNewer},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszName);
    // The raised error is shared by all harnesses, so the count of 1 below holds only if each row
    // starts from zero.
    gRaised = SRaised{};
    CInterpreterHarness h;
    Install(h, c.bFirst ? record : nullptr, c.bSecond ? record : nullptr);
    h.Load(std::string(c.pszCode) + "\nOP_PUSH_INT32 9\nOP_RETURN_VALUE", 600);
    h.bRun();
    EXPECT_EQ(gRaised.nCount, 1);
    EXPECT_EQ(gRaised.nCode, c.nError);
    // Only the unknown form is also checked for the place number in its details.
    if (c.nError == kErrCodeNewer) EXPECT_NE(gRaised.details.find(u"UEL = 19"), std::u16string::npos);
  }
}

}  // namespace
