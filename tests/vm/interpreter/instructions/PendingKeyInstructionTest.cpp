// The pending-key instructions of the base table (opcodes 83 and 84).
#include <gtest/gtest.h>

#include <string>

#include "common/strings/CRefString.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/errors/InterpreterHooks.h"

namespace {

int gnKeyHandlerRuns = 0;
std::u16string gKeySeen;
void CountKeyHandler(CExecContext*, void*, const SKeyHandler&, const char16_t* pszKey) noexcept {
  ++gnKeyHandlerRuns;
  gKeySeen = pszKey;
}

// Opcode 84 runs the key handling before the next instruction: the code
// after it sees the handler run.
TEST(PendingKeyInstructionTest, TheTopBecomesThePendingKeyAndStaysOnTheStack) {
  const SInterpreterHooks saved = InterpreterHooks();
  InterpreterHooks().RunKeyHandler = CountKeyHandler;
  int nDummy = 0;
  for (const char* pszMnemonic : {"OP_SET_PENDING_KEY", "OP_SET_PENDING_KEY_AND_POLL"}) {
    SCOPED_TRACE(pszMnemonic);
    gnKeyHandlerRuns = 0;
    gKeySeen.clear();
    CInterpreterHarness h;
    h.context.m_KeyHandler.pfnCallback = &nDummy;
    h.Load("OP_PUSH_TEXT_ADDR t:\"F4\"\n" + std::string(pszMnemonic) + "\nOP_RETURN_VALUE", 100);
    ASSERT_TRUE(h.bRun());
    ASSERT_NE(h.context.m_pszKeyName, nullptr);
    EXPECT_EQ(std::u16string(h.context.m_pszKeyName), u"F4");
    const auto& text = *static_cast<const CRefString*>(h.result.pValue());
    EXPECT_EQ(std::u16string(text.pszGet()), u"F4");
    h.result.Clear(&h.context);
    if (std::string(pszMnemonic) == "OP_SET_PENDING_KEY_AND_POLL") {
      EXPECT_EQ(gnKeyHandlerRuns, 1);
      EXPECT_EQ(gKeySeen, u"F4");
    }
  }
  InterpreterHooks() = saved;
}

TEST(PendingKeyInstructionTest, ANumberIsTakenAsItsText) {
  CInterpreterHarness h;
  h.Load("OP_PUSH_INT32 13\nOP_SET_PENDING_KEY\nOP_RETURN_VALUE", 100);
  ASSERT_TRUE(h.bRun());
  ASSERT_NE(h.context.m_pszKeyName, nullptr);
  EXPECT_EQ(std::u16string(h.context.m_pszKeyName), u"13");
}

}  // namespace
