#include <gtest/gtest.h>

#include "compiler/frontend/lexer/Tokens.h"
#include "compiler/frontend/parser/Parser.h"

namespace {

// The automaton's counts: a slip in a transcribed rule changes them.
TEST(GrammarTablesTest, TheAutomatonHasTheSizesOfTheGrammar) {
  GrammarShape shape = DescribeGrammar();
  EXPECT_EQ(shape.rules, 1227);        // mid-rule actions included
  EXPECT_EQ(shape.nonterminals, 419);
  EXPECT_EQ(shape.tokens, 3 + 335);    // end of input, error, the undefined symbol, tokens 258-592
  EXPECT_EQ(shape.tableLength, 14293);
  EXPECT_EQ(shape.statesWithoutActions, 1017);
  // Bison's automaton ends in one termination state where the reference
  // generator had two: one state and two default-less states fewer.
  EXPECT_EQ(shape.states, 2320 - 1);
  EXPECT_EQ(shape.statesWithoutDefault, 755 - 2);
  EXPECT_GT(shape.finalState, 0);
  EXPECT_LT(shape.finalState, shape.states);
}

TEST(GrammarTablesTest, TokensMapDenselyAndOtherNumbersMatchNothing) {
  struct Row {
    int32_t token;
    int32_t symbol;
  };
  const Row rows[] = {
      {END_OF_INPUT, 0}, {YYerror, 1},
      {1, 2}, {255, 2}, {YYUNDEF, 2},           // numbers that are no token
      {KW_START_DYNAMIC, 3}, {TK_IDENTIFIER, 264 - 255}, {TK_NAMED_ARG_END, 592 - 255},
      {593, 2}, {600, 2},                       // beyond the last token
  };
  for (const Row& row : rows) EXPECT_EQ(nGrammarSymbol(row.token), row.symbol) << row.token;
}

}  // namespace
