// Texts written over several lines: their lines joined in source order
// with CR LF between them, and the limit on their number.
#include "compiler/codegen/LineTexts.h"

#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class LineTextsTest : public GeneratorFixture {
 protected:
  // Built once for the whole suite; each ParseRun below borrows this one set, and the assertion
  // stops the suite if the build fails.
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;

  // Depth-first search that tests a node before its children and returns the first node whose own
  // first child has the kind; null when the subtree has none.
  static const CNod* pFindHead(const CNod* node, int32_t kind) {
    if (!node) return nullptr;
    if (node->child[0] && node->child[0]->nKind() == kind) return node;
    for (const CNod* child : node->child)
      if (const CNod* found = pFindHead(child, kind)) return found;
    return nullptr;
  }
  // Joins the text written with the lines into text (which starts as
  // "unchanged").
  std::u16string Join(const std::u16string& lines) {
    ParseRun run(tables, KW_START_WATCH, u"[\n" + lines + u"]");
    EXPECT_EQ(run.result, kParseAccepted);
    std::u16string text = u"unchanged";
    // The node found belongs to the scanner's tree, so the join has to come before ReleaseAll. A
    // text still reading "unchanged" afterwards shows that JoinLineTexts did not assign it.
    JoinLineTexts(generator, pFindHead(run.scanner.pSyntaxRoot, TK_MULTILINE_LINE), text);
    run.scanner.ReleaseAll();
    return text;
  }
  static std::u16string Lines(int count) {
    std::u16string lines;
    for (int i = 0; i < count; ++i) lines += u"x\n";
    return lines;
  }
};
CKeywordTables LineTextsTest::tables;

TEST_F(LineTextsTest, LinesAreJoinedInSourceOrder) {
  EXPECT_EQ(Join(u"A\nB\n"), u"A\r\nB");
  EXPECT_EQ(Join(u"seule\n"), u"seule");
  EXPECT_EQ(messages.nHeldCount(), 0u);
}

TEST_F(LineTextsTest, ATextOfNoCharacterLeavesTheTextUnchanged) { EXPECT_EQ(Join(u"\n"), u"unchanged"); }

TEST_F(LineTextsTest, AThousandLinesAreJoinedOneMoreIsReported) {
  const std::u16string joined = Join(Lines(1000));
  // 1000 lines of one character and 999 separators of two: 1000 + 1998 = 2998, so no separator
  // follows the last line.
  EXPECT_EQ(joined.size(), 1000u + 2u * 999u);
  EXPECT_EQ(messages.nHeldCount(), 0u);
  // One line past the limit gives no partial text: the output keeps its earlier value and a single
  // error is held.
  EXPECT_EQ(Join(Lines(1001)), u"unchanged");
  ASSERT_EQ(messages.nHeldCount(), 1u);
  EXPECT_EQ(messages.pHeld(0)->nNumber(), kErrTooManyLines);
}

}  // namespace
