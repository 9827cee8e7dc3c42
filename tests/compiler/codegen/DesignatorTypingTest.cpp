// Typing of designators, addresses, type tests and literals: a designator
// is resolved once, into its node's code cache, which the code writer then
// takes; what each of these constructs types as.
#include <functional>

#include "compiler/codegen/ExpressionTyping.h"
#include "compiler/designators/InstrList.h"
#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "tests/compiler/codegen/GeneratorFixture.h"
#include "tests/compiler/support/TreeDump.h"

namespace {

class DesignatorTypingTest : public GeneratorFixture {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;

  // The first node (depth first) whose head has the kind.
  static const CNod* pFindHead(const CNod* node, int32_t kind) {
    if (!node) return nullptr;
    if (node->child[0] && node->child[0]->nKind() == kind) return node;
    for (const CNod* child : node->child)
      if (const CNod* found = pFindHead(child, kind)) return found;
    return nullptr;
  }
  // Types the watch expression with a generator of the flags, then runs
  // the check on its tree before the tree is released.
  void TypeWatch(const std::u16string& source, uint32_t flags,
                 const std::function<void(CCodeGenerator&, const CNod*, ExpressionType)>& check) {
    ParseRun run(tables, KW_START_WATCH, source);
    ASSERT_EQ(run.result, kParseAccepted);
    CCodeGenerator watch{{&environment, &tables, nullptr, kGenerateWatch, flags}, buffers};
    ExpressionType type;
    TypeExpression(watch, run.scanner.pSyntaxRoot, &type);
    check(watch, run.scanner.pSyntaxRoot, type);
    run.scanner.ReleaseAll();
  }
};
CKeywordTables DesignatorTypingTest::tables;

TEST_F(DesignatorTypingTest, ADesignatorIsResolvedOnceIntoItsNodesCache) {
  TypeWatch(u"x + 1", 0, [](CCodeGenerator& watch, const CNod* root, ExpressionType) {
    const CNod* operand = pFindHead(root, KIND_REFERENCE);
    ASSERT_NE(operand, nullptr);
    const CInstrList* cached = operand->child[1]->codeCache;
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(nCurrentKind(*cached), IK_IMPLICIT_NAME);
    // Typing again takes the cached reading.
    TypeExpression(watch, root, nullptr);
    EXPECT_EQ(operand->child[1]->codeCache, cached);
  });
}

TEST_F(DesignatorTypingTest, EachConstructTypesAsItsRuleSays) {
  struct Row {
    const char16_t* source;
    uint32_t flags;
    int16_t type;
  };
  const Row rows[] = {
      {u"&x", 0, 8},                            // an address: a 4-byte integer
      {u"&Null", 0, 8},                         // resolved, refused only by the code writer
      {u"x EST Client", 0, 1},                  // a type test is a boolean, whatever its sides
      {u"\"a\"", 0, 110},                       // a text literal: an owned wide text
      {u"\"a\"", kGeneratorAnsiTexts, 18},      // ... its 8-bit twin when texts are 8-bit
      {u"1", kGeneratorAnsiTexts, 8},           // other literals keep their type
      // Markers (between backspaces): @ and $ texts, ? the type 92.
      {u"\b@x\b", 0, 16},
      {u"\b$nom\b", kGeneratorAnsiTexts, 19},
      {u"\b?aide\b", 0, 92},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf16ToUtf8(row.source));
    TypeWatch(row.source, row.flags,
              [&](CCodeGenerator&, const CNod*, ExpressionType type) { EXPECT_EQ(type.type, row.type); });
  }
}

TEST_F(DesignatorTypingTest, ATypeTestAgainstWhatNamesNoTypeIsReportedAtItsRightSide) {
  TypeWatch(u"x EST Client", 0, [&](CCodeGenerator&, const CNod*, ExpressionType) {
    ASSERT_EQ(messages.nHeldCount(), 1u);
    EXPECT_EQ(messages.pHeld(0)->nNumber(), kErrNotAType);
  });
}

}  // namespace
