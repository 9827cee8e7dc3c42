/*
 * Checks the tree builder functions by calling them directly, without parsing any source. The
 * tests look at the children, kinds, texts, spans and reference counts of what comes back. The
 * fixture's scanner supplies what the builders work on: the node pools, the current token record,
 * the stack of saved records and the compilation target.
 */
#include <gtest/gtest.h>

#include "compiler/frontend/tree/TreeBuilders.h"
#include "tests/compiler/support/LexerDump.h"

namespace {

class TreeBuildersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;
  LexerRun run{tables};
  // Refers into run, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  CScanner& state = run.scanner;
};
CKeywordTables TreeBuildersTest::tables;

TEST_F(TreeBuildersTest, NodesAndLeaves) {
  CNod* token = pMakeTokenNode(state, KW_IF);
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(token->nKind(), KW_IF);
  // Four children are passed, the last of which lands in child[3]. Sharing one token node among
  // them is fine here, as only pointers and kinds are compared.
  CNod* node = pMakeNode3(state.pools, token, token, nullptr, token);
  EXPECT_EQ(node->nKind(), 0);
  EXPECT_EQ(node->child[3], token);
  SetPositions(state.pools, node, 1, 2, 3, 4);
  ASSERT_NE(node->leaf, nullptr);
  EXPECT_EQ(node->leaf->kind, 0);
  EXPECT_EQ(node->leaf->span.firstColumn, 2);
  EXPECT_EQ(node->leaf->span.lastLine, 3);
  // A null node must be tolerated; the check is simply that the call returns.
  SetPositions(state.pools, nullptr, 1, 2, 3, 4);
}

TEST_F(TreeBuildersTest, ValueRecordsTakeAReferenceWhenGivenAValue) {
  CLeaf* empty = pMakeValueRecord(state.pools, state.tokenRecord, nullptr);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->value, nullptr);
  CAny* value = pNewValue(kTypeInt32);
  CLeaf* held = pMakeValueRecord(state.pools, state.tokenRecord, value);
  // The new value had no reference yet, so the record's own is the first.
  EXPECT_EQ(value->nRefCount, 1);
  CNod* node = pMakeRecordNode(state.pools, held, nullptr, nullptr);
  EXPECT_EQ(node->leaf, held);
}

TEST_F(TreeBuildersTest, NameReferencesHaveTheirFixedShape) {
  CNod* reference = pMakeNameExpression(state, u"Delete", nullptr);
  ASSERT_NE(reference, nullptr);
  EXPECT_EQ(reference->child[0]->nKind(), 400);
  CNod* identifier = reference->child[1];
  EXPECT_EQ(identifier->child[0]->nKind(), TK_IDENTIFIER);
  EXPECT_EQ(std::u16string(identifier->child[1]->leaf->text), u"Delete");
  EXPECT_EQ(identifier->child[2]->leaf, nullptr);
  EXPECT_EQ(reference->child[2]->leaf, nullptr);  // no arguments: an empty node
  CNod* call = pMakeNameCall(state, u"f");
  // A call comes back wrapped as an operand, with 402 outside and 400 one level down, whereas the
  // plain reference above starts with 400 itself.
  EXPECT_EQ(call->child[0]->nKind(), 402);
  EXPECT_EQ(call->child[1]->child[0]->nKind(), 400);
}

TEST_F(TreeBuildersTest, PlaceholderNamesAndEmptyStrings) {
  CNod* placeholder = pMakePlaceholderName(state, 12);
  EXPECT_EQ(std::u16string(placeholder->leaf->text), u"<12>");
  CNod* empty = pMakeEmptyStringNode(state);
  const char16_t* text = nullptr;
  empty->leaf->value->value.nGetTextW(&text);
  EXPECT_EQ(std::u16string(text), u"");
  EXPECT_EQ(pMakeSpecialNode(state, empty)->child[0]->nKind(), TK_SPECIAL);
}

TEST_F(TreeBuildersTest, DeletingAValueListCallsItsDeleteMethod) {
  CTokenLocation first{1, 0, 1, 6}, last{1, 8, 1, 12};
  CNod* plain = pMakeDeleteStatement(state, pMakeTokenNode(state, TK_IDENTIFIER), first, last);
  EXPECT_EQ(plain->child[0]->nKind(), KW_DELETE);
  // 4147 is the kind that the parser gives a parenthesised list such as (1, 2). With it the
  // statement becomes a call of kind 400 instead of a KW_DELETE node.
  CNod* list = pMakeTokenNode(state, 4147);
  CNod* call = pMakeDeleteStatement(state, list, first, last);
  EXPECT_EQ(call->child[0]->nKind(), 400);
  // The span joins both locations: it starts at column 0, where the first begins, and ends at
  // column 12, where the last ends.
  EXPECT_EQ(call->leaf->span.firstColumn, 0);
  EXPECT_EQ(call->leaf->span.lastColumn, 12);
}

TEST_F(TreeBuildersTest, SavedTokenRecordsStack) {
  PushTokenRecord(state, CTokenLocation{1, 2, 3, 4}, nullptr);
  PushTokenRecord(state, CTokenLocation{5, 6, 7, 8}, nullptr);
  PopTokenRecord(state);
  ASSERT_EQ(state.savedRecords.size(), 1u);
  EXPECT_EQ(state.savedRecords.back().location.first_line, 1);
  PopTokenRecord(state);
  // One pop more than there were pushes: on an empty stack it must do nothing.
  PopTokenRecord(state);
  EXPECT_TRUE(state.savedRecords.empty());
}

TEST_F(TreeBuildersTest, TargetValuesGoToTheCompilationTarget) {
  CAny* value = pNewValue(kTypeInt32);
  value->value.SetInt32(3);
  CNod* node = pMakeRecordNode(state.pools, pMakeValueRecord(state.pools, state.tokenRecord, value), nullptr, nullptr);
  NotifyNodeValue(state, node);
  EXPECT_EQ(state.nPpTarget, 3);
  // A keyword node carries no value, so the target must keep the 3 set before.
  NotifyNodeValue(state, pMakeTokenNode(state, KW_IF));
  EXPECT_EQ(state.nPpTarget, 3);
}

TEST_F(TreeBuildersTest, ANamedLiteralAssignmentIsRewritten) {
  CNodePool& pools = state.pools;
  CNod* name = pMakeNode(pools, pMakeTokenNode(state, TK_IDENTIFIER), pMakeTokenNode(state, TK_IDENTIFIER),
                         pools.pNewNode(nullptr));
  CNod* literal = pMakeTokenNode(state, TK_COLON_NAME);
  // The rewrite needs this shape: a node of kind 400 whose second child is a name and whose third
  // is a 399 node holding a TK_COLON_NAME literal.
  CNod* modifiers = pMakeNode(pools, pMakeTokenNode(state, 399), literal, nullptr);
  CNod* node = pMakeNode(pools, pMakeTokenNode(state, 400), name, modifiers);
  EXPECT_EQ(bRewriteAssignment(state, node), 1);
  // The nodes are changed in place: the literal takes over as the first child, and the name's own
  // first child turns into a TK_COLON. A bare 400 token has no such children and is answered with
  // 0.
  EXPECT_EQ(node->child[0], literal);
  EXPECT_EQ(name->child[0]->nKind(), TK_COLON);
  EXPECT_EQ(bRewriteAssignment(state, pMakeTokenNode(state, 400)), 0);
}

}  // namespace
