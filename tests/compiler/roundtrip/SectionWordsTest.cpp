// The declaration-section words and the compiler's own directives in a
// procedure's body: PUBLIC declares as GLOBAL does and PRIVATE as LOCAL
// (a procedure is no class's), the directives write no code.
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

class SectionWordsTest : public CompiledModuleFixture {
 protected:
  // The code of the body, or the message with an empty code.
  std::vector<uint8_t> Code(const std::u16string& source, std::u16string& message) {
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"PROC_Sections", source, nullptr, message, &block, false, &m_error);
    if (!block) return {};
    CCodeModule* module = pLoadCodeModule(0, 0, 0, block->data, block->length, SStringMode{}, &m_error, nullptr);
    m_link->ReleaseBlock(block);
    if (!module) return {};
    std::vector<uint8_t> code(module->pByteCode(), module->pByteCode() + module->nCodeLength());
    module->Release();
    return code;
  }
};

TEST_F(SectionWordsTest, SectionWordsAndDirectivesCompile) {
  struct Row {
    const char16_t* source;
    std::vector<uint8_t> code;
  };
  // The local declaration (84 1 and its slot) against the global one
  // (84 with the global bit).
  const Row rows[] = {
      {u"LOCAL\r\nn est un entier\r\nSTOP", {84, 1, 0, 0, 240, 0, 0}},
      {u"PRIVÉ\r\nn est un entier\r\nSTOP", {84, 1, 0, 0, 240, 0, 0}},
      {u"PRIVATE\r\nn is int\r\nSTOP", {84, 1, 0, 0, 240, 0, 0}},
      {u"_DBG_CPL_(3)\r\nSTOP", {240, 0, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    EXPECT_EQ(Code(row.source, message), row.code) << Utf16ToUtf8(message);
  }
  // PUBLIC takes the declarations GLOBAL takes, which are not local.
  std::u16string message;
  std::u16string publicMessage;
  const std::vector<uint8_t> global = Code(u"GLOBAL\r\nn est un entier\r\nSTOP", message);
  EXPECT_EQ(Code(u"PUBLIC\r\nn est un entier\r\nSTOP", publicMessage), global);
  EXPECT_EQ(publicMessage, message);
  EXPECT_TRUE(message.empty()) << Utf16ToUtf8(message);
  EXPECT_NE(global, (std::vector<uint8_t>{84, 1, 0, 0, 240, 0, 0}));
}

}  // namespace
