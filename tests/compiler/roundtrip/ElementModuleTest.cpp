// Element modules (mode 0) as the machine reads them back: an empty routine
// compiles to a whole module with its routine tables, type block and line
// block; statements are reported as not generated yet.
#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class ElementModuleTest : public CompiledModuleFixture {
 protected:
  // Compiles the text as the named procedure; the block (null when it did
  // not compile) and the message.
  CompiledCodeBuffer* pCompileElement(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Empty", source, nullptr, message, &block, false, &m_error);
    return block;
  }
};

TEST_F(ElementModuleTest, AnEmptyRoutineIsAWholeModule) {
  std::u16string message;
  CompiledCodeBuffer* block = pCompileElement(u"", message);
  ASSERT_NE(block, nullptr) << Utf16ToUtf8(message);
  CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
  m_link->ReleaseBlock(block);
  ASSERT_NE(module, nullptr) << m_error.nCode;
  EXPECT_EQ(module->nVersion(), 600);
  EXPECT_EQ(module->nCodeLength(), 1u) << "the closing opcode alone";
  EXPECT_EQ(module->nLocalCount(), 0u);
  EXPECT_FALSE(module->bHasGlobals());
  EXPECT_EQ(module->ElementName(), u"PROC_Empty");
  EXPECT_EQ(module->HeaderName(), u"PROC_Empty");
  const std::vector<SLinePair>& lines = module->Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back().nLine, 0xFFFFu) << "the end of the routine";
  EXPECT_EQ(lines.back().nOffset, 0u);
  module->Release();
}

TEST_F(ElementModuleTest, StatementsAreReportedWhereTheyStart) {
  std::u16string message;
  EXPECT_EQ(pCompileElement(u"x = 1", message), nullptr);
  ASSERT_GT(message.size(), 6u);
  EXPECT_EQ(message.substr(message.size() - 6), u" (1,1)") << Utf16ToUtf8(message);
}

}  // namespace
