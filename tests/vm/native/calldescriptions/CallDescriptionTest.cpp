// Call descriptions: the entry of one procedure, the chain of a context
// (its running code, then the callers its nested runs saved) and the three
// kinds of description with their error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors/CXError.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/native/calldescriptions/CallDescription.h"
#include "vm/native/debugger/DebugInspection.h"

namespace {

using debuglink::SDebugCodeLocation;

// A block of 20 bytes whose lines 7 and 9 start at offsets 0 and 10.
struct SCode {
  // pCode points into this object's own byte vector. The members' initialisers run before the
  // constructor body, so the 20 bytes exist when their address is taken. A copied SCode would
  // still point at the bytes of the one it was copied from.
  explicit SCode(const std::u16string& element, const std::u16string& event) {
    block.pCode = bytes.data();
    block.nSize = uint32_t(bytes.size());
    block.elementName = element;
    block.codeName = event;
    block.lines = {{0, 7}, {10, 9}};
  }
  std::vector<uint8_t> bytes = std::vector<uint8_t>(20, 0);
  SCodeBlock block;
};

// A context running "Inner" (at line 9) called from "Outer" (at line 7).
class CallDescriptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inner.SetPosition(12);
    outer.SetPosition(3);
    save.pCode = &outer;
    context.m_pCodeInstance = &inner;
    context.m_pCallSave = &save;
  }
  // The fixture owns both running codes and the saved call. Unlinking them here means that the
  // context's destructor, which runs later, finds no pointer to them.
  void TearDown() override {
    context.m_pCallSave = nullptr;
    context.m_pCodeInstance = nullptr;
  }

  // The order of these members matters: each running code takes the address of a block declared
  // above it, and destruction in reverse order removes the running codes before their blocks.
  SCode innerCode{u"Inner", u""};
  SCode outerCode{u"Outer", u"Click"};
  CRunningCode inner{&innerCode.block, 0};
  CRunningCode outer{&outerCode.block, 0};
  SCallSave save{};
  CExecContext context;
};

// A filled entry has 0 in its first mark, where a new entry has -1, so this check also shows that
// the entry was really described.
void ExpectEntry(const SDebugCodeLocation& entry, const SCode& code, int16_t statement) {
  EXPECT_EQ(entry.version, 0u);
  EXPECT_EQ(entry.element, debuglink::nElementIdentifier(code.block));
  EXPECT_EQ(entry.first, 0);
  EXPECT_EQ(entry.second, 0);
  EXPECT_EQ(entry.statement, statement);
  EXPECT_EQ(entry.name, code.block.elementName);
}

// With no running code the entry must stay as NewCallEntry made it. The -1 marks tell "nothing
// described" from a real entry.
TEST_F(CallDescriptionTest, ANewEntryKeepsItsMarksWithoutCode) {
  SDebugCodeLocation entry = NewCallEntry();
  DescribeProcedure(&entry, nullptr);
  EXPECT_EQ(entry.version, 0u);
  EXPECT_EQ(entry.element, -1);
  EXPECT_EQ(entry.first, -1);
  EXPECT_EQ(entry.second, 0);
  EXPECT_EQ(entry.statement, -1);
  EXPECT_TRUE(entry.name.empty());
}

TEST_F(CallDescriptionTest, AnEntryNamesTheCodeAtItsStatement) {
  struct SCase {
    uint32_t nPosition;
    int16_t nStatement;
  } const cases[] = {{1, 7}, {10, 7}, {11, 9}, {20, 9}, {21, -1}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nPosition);
    inner.SetPosition(c.nPosition);
    SDebugCodeLocation entry = NewCallEntry();
    DescribeProcedure(&entry, &inner);
    ExpectEntry(entry, innerCode, c.nStatement);
  }
}

TEST_F(CallDescriptionTest, TheChainListsTheRunningCodeThenItsCallers) {
  SCallDescription description;
  // Five stale entries are put in first: a result of exactly two shows that the chain is replaced
  // and not appended to.
  description.chain.resize(5);
  ASSERT_TRUE(DescribeCallChain(&description, &context));
  ASSERT_EQ(description.chain.size(), 2u);
  ExpectEntry(description.chain[0], innerCode, 9);
  ExpectEntry(description.chain[1], outerCode, 7);

  // With neither running code nor saved call the description still succeeds, and the two entries
  // of the previous run must be gone.
  context.m_pCallSave = nullptr;
  context.m_pCodeInstance = nullptr;
  ASSERT_TRUE(DescribeCallChain(&description, &context));
  EXPECT_TRUE(description.chain.empty());
}

TEST_F(CallDescriptionTest, AnErrorDescriptionCopiesTheErrorAndTheFlag) {
  struct SCase {
    int32_t nKind;
    bool bFlag;
    uint32_t nStored;
  } const cases[] = {{kDescribeErrorReport, true, 1}, {kDescribeErrorNotice, false, 0}};
  // One error object serves both cases, so the second case also shows that the first description
  // left its source usable.
  CXError error;
  error.nLevel = kErrorLevelError;
  error.nCode = 1144;
  error.AppendMessage(u"Parameter 4 of 3");
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nKind);
    SCallDescription description;
    ASSERT_TRUE(DescribeCall(&description, c.nKind, &context, c.bFlag, &error));
    EXPECT_EQ(description.kind, c.nKind);
    EXPECT_EQ(description.flag, c.nStored);
    EXPECT_EQ(description.error.nCode, 1144);
    EXPECT_EQ(std::u16string(description.error.pszMessage), u"Parameter 4 of 3");
    EXPECT_EQ(description.chain.size(), 2u);
    ExpectEntry(description.current, innerCode, 9);
  }
  // The descriptions of the loop are destroyed by now. The source must still have its own text, so
  // a description may not take it over or release it.
  EXPECT_EQ(std::u16string(error.pszMessage), u"Parameter 4 of 3");
}

// This overload gets only a text and builds the error itself. It must set the error level and add
// the call stack, because there is no source error to copy them from.
TEST_F(CallDescriptionTest, AMessageBecomesAnErrorAtTheCurrentPosition) {
  SCallDescription description;
  ASSERT_TRUE(DescribeCall(&description, &context, u"Stock is low"));
  EXPECT_EQ(description.kind, kDescribeMessage);
  EXPECT_EQ(description.flag, 0u);
  EXPECT_EQ(description.error.nLevel, int32_t(kErrorLevelError));
  EXPECT_EQ(std::u16string(description.error.pszMessage), u"Stock is low");
  const char16_t* pszStack = nullptr;
  ASSERT_TRUE(description.error.bGetInfoItem(EIT_PILEKS, &pszStack));
  const std::u16string stack = pszStack;
  EXPECT_NE(stack.find(u"Inner"), std::u16string::npos);
  EXPECT_NE(stack.find(u"Outer (Click)"), std::u16string::npos);
  // The running code has to stand before its caller in the stack text, the same order as in the
  // chain.
  EXPECT_LT(stack.find(u"Inner"), stack.find(u"Outer"));
  ASSERT_EQ(description.chain.size(), 2u);
  ExpectEntry(description.current, innerCode, 9);
}

TEST_F(CallDescriptionTest, WithoutAContextOnlyTheErrorIsDescribed) {
  SCallDescription description;
  // Two stale entries make sure that a missing context empties the chain and does not just skip
  // it.
  description.chain.resize(2);
  ASSERT_TRUE(DescribeCall(&description, kDescribeErrorReport, nullptr, true, nullptr));
  EXPECT_TRUE(description.chain.empty());
  EXPECT_EQ(description.current.element, -1);
  EXPECT_EQ(description.error.nLevel, int32_t(kErrorLevelNone));
}

}  // namespace
