// A name the code does not know, given alone to a parameter that takes a
// name, is written as its text; given to any other parameter, or with
// more after it, it stays a name the machine looks up when the code runs.
#include "compiler/codegen/Constants.h"
#include "compiler/codegen/ExpressionCode.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class NamesAsTextTest : public GeneratorFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;

  // The first opcode of the watch expression's code under the flags.
  uint8_t FirstOpcode(const std::u16string& source, uint32_t flags) {
    ParseRun run(tables, KW_START_WATCH, source);
    EXPECT_EQ(run.result, kParseAccepted);
    CCodeGenerator watch{{&environment, &tables, nullptr, kGenerateWatch, 0}, buffers};
    CompileExpression(watch, run.scanner.pSyntaxRoot, flags);
    run.scanner.ReleaseAll();
    return CodeLength() ? Code()[0] : 0;
  }
};
CKeywordTables NamesAsTextTest::tables;

TEST_F(NamesAsTextTest, OnlyAParameterThatTakesANameTurnsALoneUnknownNameIntoItsText) {
  struct Row {
    const char16_t* source;
    uint32_t flags;
    bool text;
  };
  const Row rows[] = {
      {u"Contact", 0x81, true},         // a file name
      {u"Contact.Name", 0x11, true},    // an item name
      {u"EDT_Name", 0x1041, true},      // a control name
      {u"Contact", 0x1, false},         // by reference
      {u"Contact", 0, false},           // by value
      {u"Contact.Name + 1", 0x11, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.source, row.source + std::char_traits<char16_t>::length(row.source)));
    buffers.code.Clear();
    EXPECT_EQ(FirstOpcode(row.source, row.flags) == kOpWideTextConstant, row.text);
  }
}

}  // namespace
