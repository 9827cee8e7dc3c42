// The limit or the step of a counted FOR that is the counter of an
// enclosing FOR is read by the machine in that loop's state: the header
// gives form 2 and, after the variable, how many loop levels lie between
// the two, the step's first (the language suite's
// for-enclosing-counter-limit program runs it).
#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

using EnclosingCounterLimitTest = CompiledModuleFixture;

// The words after the variable of the first header of those forms (89,
// the variable form 2, named by an 8-byte text operand, the limit form,
// the step form), or none.
std::vector<uint32_t> DepthWords(const std::vector<uint8_t>& code, uint8_t limitForm, uint8_t stepForm) {
  const std::vector<uint8_t> header{89, 2, limitForm, stepForm};
  const auto at = std::search(code.begin(), code.end(), header.begin(), header.end());
  const int count = (limitForm == 2) + (stepForm == 2);
  std::vector<uint32_t> words;
  if (code.end() - at < 12 + 4 * count) return words;
  for (int w = 0; w < count; ++w) {
    uint32_t depth = 0;
    for (int i = 0; i < 4; ++i) depth |= uint32_t(at[12 + 4 * w + i]) << (8 * i);
    words.push_back(depth);
  }
  return words;
}

std::vector<uint8_t> Compile(CCompilerLink& link, const char16_t* source, std::u16string& message, CXError& error) {
  CompiledCodeBuffer* block = nullptr;
  link.nCompileCode(u"P", source, nullptr, message, &block, false, &error);
  if (!block) return {};
  std::vector<uint8_t> code(block->data, block->data + block->length);
  link.ReleaseBlock(block);
  return code;
}

TEST_F(EnclosingCounterLimitTest, TheDepthsCountTheLevelsBetween) {
  const struct {
    const char16_t* source;
    uint8_t limitForm;
    uint8_t stepForm;
    std::vector<uint32_t> depths;
  } rows[] = {
      {u"POUR i = 1 A 3\r\n\tPOUR j = 1 A i\r\n\tFIN\r\nFIN\r\n", 2, 1, {0}},
      {u"POUR i = 1 A 3\r\n\tPOUR k = 1 A 2\r\n\t\tPOUR j = 1 A i\r\n\t\tFIN\r\n\tFIN\r\nFIN\r\n", 2, 1, {1}},
      {u"POUR i = 1 A 3\r\n\tPOUR j = 1 A 9 PAS i\r\n\tFIN\r\nFIN\r\n", 1, 2, {0}},
      {u"POUR i = 1 A 3\r\n\tPOUR k = 1 A 2\r\n\t\tPOUR j = 1 A i PAS k\r\n\t\tFIN\r\n\tFIN\r\nFIN\r\n", 2, 2, {0, 1}},
      // A limit that is no loop's counter takes another form.
      {u"n est un entier = 2\r\nPOUR j = 1 A n\r\nFIN\r\n", 2, 1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    const std::vector<uint8_t> code = Compile(*m_link, row.source, message, m_error);
    ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
    EXPECT_EQ(DepthWords(code, row.limitForm, row.stepForm), row.depths);
  }
}

// The loop's own variable does not count before its loop starts: as its
// step it is refused (78); as its limit the loop is not counted by the
// machine.
TEST_F(EnclosingCounterLimitTest, TheLoopsOwnVariableIsNoEnclosingCounter) {
  std::u16string message;
  EXPECT_TRUE(Compile(*m_link, u"POUR i = 1 A 3 PAS i\r\nFIN\r\n", message, m_error).empty());
  EXPECT_EQ(Utf16ToUtf8(message), "La variable i de la boucle ne peut pas être utilisée dans son en-tête (1,20)");
  const std::vector<uint8_t> code = Compile(*m_link, u"POUR j = 1 A j\r\nFIN\r\n", message, m_error);
  ASSERT_FALSE(code.empty()) << Utf16ToUtf8(message);
  EXPECT_TRUE(DepthWords(code, 2, 1).empty());
}

}  // namespace
