// The ideographic "from the end" option of FOR EACH: the walk's header
// asks the machine for the backward walk (the flags word without its
// forward bit, or the browse from the last record).
#include <string>
#include <vector>

#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/scopes/NameTable.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class ForEachFromEndTest : public GeneratorFixture {
 protected:
  static void SetUpTestSuite() {
    tables.EnableIdeographicKeywords();
    ASSERT_TRUE(tables.bBuild());
  }
  static CKeywordTables tables;

  // The element's code; empty when it does not parse or compile.
  std::vector<uint8_t> ElementCode(const std::u16string& source) {
    messages.Clear();
    ParseRun run(tables, KW_START_DYNAMIC, source + u"\r\n");
    EXPECT_EQ(run.result, kParseAccepted);
    if (run.result != kParseAccepted) return {};
    CScopeHeader scope;
    CNameTable names;
    CCodeGenerator element{{&environment, &tables, nullptr, kGenerateElement, 0, &scope, &names}, buffers};
    element.nGenerate(run.scanner.pSyntaxRoot);
    run.scanner.ReleaseAll();
    if (messages.HasError()) return {};
    return std::vector<uint8_t>(element.Code().pData(), element.Code().pData() + element.Code().nLength());
  }
};
CKeywordTables ForEachFromEndTest::tables;

// The byte after the first occurrence of the pair, -1 when there is none.
int ByteAfter(const std::vector<uint8_t>& code, uint8_t first, uint8_t second) {
  for (size_t i = 0; i + 2 < code.size(); ++i)
    if (code[i] == first && code[i + 1] == second) return code[i + 2];
  return -1;
}

// The option goes after the element's name or, in the substring and
// position walks, after the walk's last keyword; either way the flags
// word loses its forward bit.
TEST_F(ForEachFromEndTest, TheWalkFromTheEndGoesBackward) {
  constexpr uint8_t kEachStart = 129, kFormSubstrings = 2, kFormPositions = 3, kFormElements = 5;
  struct Row {
    const char16_t* walk;
    uint8_t form;
  };
  const Row rows[] = {
      {u"t 是 整数型的列表型\r\n对于 t 中每个 x", kFormElements},
      {u"t 是 整数型的列表型\r\n对于 t 中每个 x, i", kFormElements},
      {u"s 是 字符串型\r\n对于 s 中每个 子串 x", kFormSubstrings},
      {u"s 是 字符串型\r\n对于 s 中每个 子串 x, i", kFormSubstrings},
      {u"s 是 字符串型\r\n对于 s 中被 \";\" 分隔的每个 子串 x", kFormSubstrings},
      {u"s 是 字符串型\r\n对于 s 中子串 \",\" 的每个 位置 n", kFormPositions},
  };
  for (const Row& row : rows) {
    const std::u16string walk = row.walk;
    SCOPED_TRACE(std::string(walk.begin(), walk.end()));
    const int plainFlags = ByteAfter(ElementCode(walk + u"\r\nFIN"), kEachStart, row.form);
    const int fromEndFlags = ByteAfter(ElementCode(walk + u" 从尾部\r\nFIN"), kEachStart, row.form);
    ASSERT_NE(plainFlags, -1);
    ASSERT_NE(fromEndFlags, -1);
    EXPECT_EQ(plainFlags & 1, 1);
    EXPECT_EQ(fromEndFlags & 1, 0);
  }
}

TEST_F(ForEachFromEndTest, ARecordWalkFromTheEndStartsFromTheLastRecord) {
  constexpr uint8_t kLoopNext = 244, kByKey = 0, kByKeyBackward = 8;
  const std::vector<uint8_t> plain = ElementCode(u"对于 每个 Contact\r\nFIN");
  const std::vector<uint8_t> fromEnd = ElementCode(u"对于 每个 Contact 从尾部\r\nFIN");
  EXPECT_NE(ByteAfter(plain, kLoopNext, kByKey), -1);
  EXPECT_EQ(ByteAfter(plain, kLoopNext, kByKeyBackward), -1);
  EXPECT_NE(ByteAfter(fromEnd, kLoopNext, kByKeyBackward), -1);
  EXPECT_EQ(ByteAfter(fromEnd, kLoopNext, kByKey), -1);
}

}  // namespace
