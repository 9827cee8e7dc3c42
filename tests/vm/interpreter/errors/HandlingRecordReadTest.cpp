/*
 * Feeds operand bytes built by hand to bReadHandlingRecord and checks the action, procedure, value
 * and creator of the record it fills. The fixture attaches a built project with one procedure to
 * the harness's context, so that a procedure can be found by its identity. The nRead helper wraps
 * the bytes in a running code and takes the position reached as the number of bytes read. The run
 * mode lies in the shared hook table, so it is saved before a test and put back after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/ProcedureProject.h"
#include "vm/interpreter/errors/ErrorHandlingRecords.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

namespace {

using sourcetest::CProcedureProject;
using sourcetest::Procedure;

// Appends the word's 4 bytes in the machine's own order, so an action with four further words
// makes 20 bytes.
void PutWord(std::vector<uint8_t>& bytes, uint32_t n) {
  uint8_t b[4];
  std::memcpy(b, &n, 4);
  bytes.insert(bytes.end(), b, b + 4);
}

class HandlingRecordReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    project.Add(Procedure(u"OnError", u"", 1, "OP_RETURN"));
    ASSERT_TRUE(project.bBuild());
    project.Attach(h.context);
    m_nSavedRunMode = InterpreterHooks().nRunMode;
  }
  void TearDown() override {
    InterpreterHooks().nRunMode = m_nSavedRunMode;
    // The running code is declared after the harness and destroyed before it, so the context must
    // let go of it first.
    h.context.m_pCodeInstance = nullptr;
  }

  // Reads a record from the operand bytes; answers the bytes read.
  uint32_t nRead(const std::vector<uint8_t>& operands, bool bLongForm, CHandlingRecord* pRecord) {
    // Kept in a member because the block holds just a pointer to the bytes, and the context still
    // refers to the code after this method returns.
    m_bytes = operands;
    // Added before data() is taken, as growing may move the bytes. It also keeps the position
    // after the last operand inside the code.
    m_bytes.push_back(0);
    block.pCode = m_bytes.data();
    block.nSize = uint32_t(m_bytes.size());
    code.emplace(&block);
    h.context.m_pCodeInstance = &*code;
    EXPECT_EQ(h.context.bReadHandlingRecord(pRecord, bLongForm), 1);
    return code->nPosition();
  }

  CProcedureProject project;
  CInterpreterHarness h;
  SCodeBlock block;
  std::optional<CRunningCode> code;

 private:
  std::vector<uint8_t> m_bytes;
  uint32_t m_nSavedRunMode = 0;
};

TEST_F(HandlingRecordReadTest, ActionsAndTheirOperands) {
  // The byte counts follow from the words: 4 for the action alone, 20 with four more words, 24
  // with the fifth of the long form. A refused action or an unknown procedure must read just as
  // many bytes as an accepted one, or the next instruction would be read from the wrong place.
  struct SCase {
    const char* pszWhy;
    uint32_t nAction;
    std::vector<uint32_t> words;  // after the action
    bool bLongForm;
    uint32_t nRunMode;
    uint32_t nExpected;
    uint32_t nBytes;
    bool bProcedure;
  } const cases[] = {
      {"a plain action", kActionLeave, {}, false, 0, kActionLeave, 4, false},
      {"the window action with bit 31", kActionShowError | kActionShowWindowBit, {}, false, 0,
       kActionShowError | kActionShowWindowBit, 4, false},
      {"a stop refused without user interface", kActionStopContext, {}, false, kRunModeNoInterface, kActionNone, 4,
       false},
      {"the last refused action", kActionShowError, {}, false, kRunModeNoInterface, kActionNone, 4, false},
      {"the first action after the refused ones", kActionRetry, {}, false, kRunModeNoInterface, kActionRetry, 4,
       false},
      {"a procedure found by identity", kActionCallProcedure, {1, 0, 0x00010001, 0}, false, 0, kActionCallProcedure,
       20, true},
      {"the long form reads a second scope word", kActionCallProcedure, {1, 0, 0x00010001, 0, 0}, true, 0,
       kActionCallProcedure, 24, true},
      {"an unknown procedure leaves the record as made", kActionCallProcedure, {9, 0, 0x00010001, 0}, false, 0,
       kActionNone, 20, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    InterpreterHooks().nRunMode = c.nRunMode;
    std::vector<uint8_t> operands;
    PutWord(operands, c.nAction);
    for (uint32_t w : c.words) PutWord(operands, w);
    CHandlingRecord record;
    EXPECT_EQ(nRead(operands, c.bLongForm, &record), c.nBytes);
    EXPECT_EQ(record.m_nAction, c.nExpected);
    EXPECT_EQ(record.m_pProcedure != nullptr, c.bProcedure);
    // The creator is set whatever becomes of the action, also when it is refused or its procedure
    // is unknown.
    EXPECT_EQ(record.m_pCreator, &h.context);
  }
}

TEST_F(HandlingRecordReadTest, ALeaveWithValueTakesAndPopsTheTopSlot) {
  for (const bool bValue : {true, false}) {
    SCOPED_TRACE(bValue ? "a value" : "an empty slot");
    // The value comes from the stack and not from the operands, which is why 4 bytes are read in
    // both cases.
    ASSERT_TRUE(bValue ? h.context.bPushInt32(12, nullptr) : h.context.bPushEmpty(nullptr));
    std::vector<uint8_t> operands;
    PutWord(operands, kActionLeaveValue);
    CHandlingRecord record;
    EXPECT_EQ(nRead(operands, false, &record), 4u);
    EXPECT_EQ(record.m_nAction, bValue ? kActionLeaveValue : kActionNone);
    EXPECT_EQ(record.bHasValue(), bValue);
    int32_t n = 0;
    if (bValue) {
      EXPECT_EQ(record.m_Value.nGetInt32(&n), 0);
      EXPECT_EQ(n, 12);
    }
    // The slot is popped even when it is empty and the record is left without an action; otherwise
    // it would stay on the stack of the code that goes on.
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
}

// The scope word of a procedure action names a text of the code or
// nothing; another address is refused (1001) before the procedure is
// looked for, and the record is left as made.
TEST_F(HandlingRecordReadTest, AScopeWordOutsideTheCodesTextsIsRefused) {
  static const char16_t kTexts[] = u"";  // the project's own scope: the empty text
  const uint32_t nText = uint32_t(reinterpret_cast<uintptr_t>(kTexts));
  const struct {
    const char* pszWhy;
    uint32_t nScope;
    int32_t nAnswer;
    bool bProcedure;
  } cases[] = {
      {"the empty text of the code", nText, 1, true},
      {"the byte past the texts", nText + uint32_t(sizeof kTexts), 0, false},
      {"an address the loading never wrote", 4096, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    std::vector<uint8_t> bytes;
    for (uint32_t w : {uint32_t(kActionCallProcedure), 1u, 0u, 0x00010001u, c.nScope}) PutWord(bytes, w);
    // The block is filled here and not through nRead, which knows nothing of the text ranges and
    // expects each read to answer 1.
    block.pCode = bytes.data();
    block.nSize = uint32_t(bytes.size());
    // The range spans sizeof kTexts bytes and its end is excluded, so nText is accepted and nText
    // plus that size is the first address refused.
    block.texts = {STextRange{reinterpret_cast<const uint8_t*>(kTexts), sizeof kTexts}};
    code.emplace(&block);
    h.context.m_pCodeInstance = &*code;
    // Without the reset, the second refused case would find the 1001 of the first one and pass
    // without setting any error.
    h.context.m_clError.Reset();
    CHandlingRecord record;
    EXPECT_EQ(h.context.bReadHandlingRecord(&record, false), c.nAnswer);
    EXPECT_EQ(h.context.m_clError.nCode, c.nAnswer ? 0 : 1001);
    EXPECT_EQ(record.m_pProcedure != nullptr, c.bProcedure);
  }
}

}  // namespace
