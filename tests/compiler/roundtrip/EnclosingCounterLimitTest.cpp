// The limit of a counted FOR that is the counter of an enclosing FOR is
// read by the machine in that loop's state: the header gives limit form 2
// and, after the variable, how many loop levels lie between the two (the
// language suite's for-enclosing-counter-limit program runs it).
#include <algorithm>
#include <string>
#include <vector>

#include "tests/compiler/roundtrip/CompiledModuleFixture.h"

namespace {

using EnclosingCounterLimitTest = CompiledModuleFixture;

// The depth word of the first header that has limit form 2, or -1.
int64_t nDepthOfLimitForm2(const std::vector<uint8_t>& code) {
  // 89, the variable form (2: the loop's own variable, named by an
  // 8-byte text operand), limit form 2, step form 1.
  const std::vector<uint8_t> header{89, 2, 2, 1};
  const auto at = std::search(code.begin(), code.end(), header.begin(), header.end());
  if (code.end() - at < 16) return -1;
  uint32_t depth = 0;
  for (int i = 0; i < 4; ++i) depth |= uint32_t(at[12 + i]) << (8 * i);
  return depth;
}

TEST_F(EnclosingCounterLimitTest, TheDepthCountsTheLevelsBetween) {
  const struct {
    const char16_t* source;
    int64_t depth;
  } rows[] = {
      {u"POUR i = 1 A 3\r\n\tPOUR j = 1 A i\r\n\tFIN\r\nFIN\r\n", 0},
      {u"POUR i = 1 A 3\r\n\tPOUR k = 1 A 2\r\n\t\tPOUR j = 1 A i\r\n\t\tFIN\r\n\tFIN\r\nFIN\r\n", 1},
      // A limit that is no loop's counter takes another form.
      {u"n est un entier = 2\r\nPOUR j = 1 A n\r\nFIN\r\n", -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    std::u16string message;
    CompiledCodeBuffer* block = nullptr;
    m_link->nCompileCode(u"P", row.source, nullptr, message, &block, false, &m_error);
    ASSERT_NE(block, nullptr) << Utf16ToUtf8(message);
    const std::vector<uint8_t> code(block->data, block->data + block->length);
    m_link->ReleaseBlock(block);
    EXPECT_EQ(nDepthOfLimitForm2(code), row.depth);
  }
}

}  // namespace
