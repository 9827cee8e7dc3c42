// LIKE and the engine's text comparisons as the parser builds them: the
// LIKE node and its matching, the rewrite into comparisons an index
// serves, parameters as patterns, and the messages of a comparison whose
// right side is no literal.
#include <gtest/gtest.h>

#include <string>

#include "sql/parser/SqlStatement.h"
#include "sql/tree/commands/SqlFilteredCommand.h"
#include "sql/tree/nodes/SqlCopyMap.h"
#include "sql/tree/predicates/SqlLikeNode.h"
#include "sql/tree/predicates/SqlMatchNode.h"
#include "sql/tree/predicates/SqlParameterSet.h"
#include "tests/sql/parser/SqlTreeShapes.h"

namespace {

using sqltest::ConditionShape;
using sqltest::Narrow;

// Bare conditions are parsed, wrapped in a filter command by pCommandFromExpression, and checked
// either as a tree printed in prefix form or as the truth value that Evaluate gives. Parameters
// are bound between the parse and the evaluation, so a pattern may still be open when its tree is
// built. A command obtained from pCommandFromExpression is given back with Release, and its WHERE
// nodes are read before that.
TEST(SqlPatternBuilders, LikeTrees) {
  struct Case {
    const char16_t* text;
    // Off, even a plain prefix pattern stays one LIKE node, 32. On, a pattern without wildcards
    // becomes an equality, 9, or 10 when negated, and a pattern whose only wildcard is one final %
    // becomes a range.
    bool bRewrite;
    // The operator number comes first, then its operands; "!" marks a negated LIKE. 'ab%' turns
    // into "at least 'ab'" (14) and "below the bound printed 'ab^'" (11), joined by 24. NOT LIKE
    // needs the values outside that range, so it takes 11 on the lower bound, 14 on the upper one,
    // and joins them by 25. A wildcard elsewhere, as in 'a_b%' or '%ab', leaves no such range and
    // keeps 32.
    const char* tree;
  } cases[] = {
      {u"name LIKE 'ab%'", false, "(32 name L'ab%')"},
      {u"name NOT LIKE 'a#%' ESCAPE '#'", false, "(32! name L'a#%')"},
      {u"name LIKE UPPER('ab%')", false, "(32 name L'AB%')"},
      {u"name LIKE 'ab%'", true, "(24 (14 name 'ab') (11 name 'ab^'))"},
      {u"name NOT LIKE 'ab%'", true, "(25 (11 name 'ab') (14 name 'ab^'))"},
      {u"name LIKE L'ab%'", true, "(24 (14 name L'ab') (11 name L'ab^'))"},
      {u"name LIKE '%'", true, "(14 name '')"},
      {u"name NOT LIKE '%'", true, "(11 name '')"},
      {u"name LIKE 'ab'", true, "(9 name 'ab')"},
      {u"name NOT LIKE 'ab'", true, "(10 name 'ab')"},
      {u"name LIKE 'ab\\%'", true, "(9 name 'ab%')"},
      {u"name LIKE 'it''s%'", true, "(24 (14 name 'it's') (11 name 'it's^'))"},
      {u"name LIKE 'a_b%'", true, "(32 name L'a_b%')"},
      {u"name LIKE '%ab'", true, "(32 name L'%ab')"},
      {u"name LIKE 'a%b'", true, "(32 name L'a%b')"},
      {u"name LIKE {p}%", false, "(32 name ?1)"},
      {u"a ]= 'x'", false, "(32 a L'x%')"},
      {u"a ]= 'x'", true, "(24 (14 a 'x') (11 a 'x^'))"},
      {u"a ] 'x'", false, "(32 a L'%x%')"},
      {u"a ~] 'x'", true, "(32 a L'%x%')"},
      {u"a ~= 'x'", false, "(32 a L'x')"},
      {u"a ~= 'x'", true, "(19 a 'x')"},
      {u"a ~~ 'it''s'", false, "(32 a L'it\\'s')"},
  };
  // An escaped sign counts as plain text: ab\% has no wildcard left, so the rewrite yields an
  // equality with 'ab%', the backslash gone. The engine's own operators take the same route as
  // LIKE: ]= adds a % after the text, ] and ~] put one on both sides, ~= and ~~ add none.
  for (const Case& c : cases) EXPECT_EQ(ConditionShape(c.text, c.bRewrite), c.tree) << Narrow(c.text);
}

// A statement that must not run on a server compares a parameter pattern
// without "%" as a whole value; one with "%" stays a LIKE.
TEST(SqlPatternBuilders, ParameterPatternsOffTheServer) {
  struct Case {
    const char16_t* text;
    bool bNoServer;
    // With {p}% off the server both bounds of the range print ?1, since the value that would tell
    // them apart is not bound yet. The negated form and %{p}% are not split and keep node 32.
    const char* tree;
  } cases[] = {
      {u"name LIKE {p}", true, "(9 name ?1)"},
      {u"name NOT LIKE {p}", true, "(10 name ?1)"},
      {u"name LIKE ?", true, "(9 name ?1)"},
      {u"name LIKE {p}%", true, "(24 (14 name ?1) (11 name ?1))"},
      {u"name NOT LIKE {p}%", true, "(32! name ?1)"},
      {u"name LIKE {p}%", false, "(32 name ?1)"},
      {u"name LIKE %{p}%", true, "(32 name ?1)"},
      {u"name LIKE {p}", false, "(32 name ?1)"},
  };
  for (const Case& c : cases) {
    sql::SqlStatementOptions options;
    // The option has to be set before the statement is built, because the constructor is what
    // receives it.
    options.bNoServer = c.bNoServer;
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, false, &status, options);
    ASSERT_EQ(statement.nParseChecked(), 1) << Narrow(c.text);
    sql::CSqlCommand* command = statement.pCommandFromExpression();
    ASSERT_NE(command, nullptr) << Narrow(c.text);
    EXPECT_EQ(sqltest::Shape(static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()), c.tree) << Narrow(c.text);
    // Released only after the shape has been read, since pWhere points into this command.
    command->Release();
  }
}

// The truth of a bare condition over literals: 1, 0 or -1 for unknown.
int Truth(const std::u16string& text, const sql::CSqlParameterSet* parameters = nullptr) {
  CSqlStatement statement(text, false, nullptr);
  EXPECT_EQ(statement.nParseChecked(), 1) << Narrow(text);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  if (!command) return -2;
  // Binding has to come before Evaluate: it puts the value where the parameter stood, and the
  // pattern is matched from that value.
  if (parameters) EXPECT_TRUE(command->bBindParameters(*parameters, nullptr));
  CTypedValue out;
  static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->Evaluate(out, 0);
  command->Release();
  // -2 lies outside the three truth values, so a missing command or a result that is not boolean
  // can never pass for an expected 1, 0 or -1.
  if (out.nLowType() != kTypeBoolean) return -2;
  // Null is tested before the data byte is read. Unknown stays unknown under negation, so both
  // NULL LIKE 'x' and NULL NOT LIKE 'x' give -1.
  if (out.bIsNull()) return -1;
  return out.pData()[0] != 0;
}

TEST(SqlPatternBuilders, LikeMatches) {
  struct Case {
    const char16_t* text;
    // LIKE ignores case and accents, so 'Été' matches 'ete'; the operator ] compares exactly and
    // ~] loosely, which is why 'B' is found in 'abc' only by ~]. In '%50\%%' the first % takes x,
    // \% needs a real percent sign and the last % takes y: x50%y matches, x50y does not. A
    // backslash before an ordinary character, as in a\xb, stands for itself.
    int truth;
  } cases[] = {
      {u"'abc' LIKE 'a_c'", 1},       {u"'abc' LIKE 'a%'", 1},          {u"'ab' LIKE 'a_c'", 0},
      {u"'' LIKE '%'", 1},            {u"'x' LIKE '%%'", 1},            {u"'a_b' LIKE 'a\\_b'", 1},
      {u"'axb' LIKE 'a\\_b'", 0},     {u"'a\\xb' LIKE 'a\\xb'", 1},      {u"'x50%y' LIKE '%50\\%%'", 1},
      {u"'x50y' LIKE '%50\\%%'", 0},  {u"'ABC' LIKE 'abc'", 1},          {u"'abc' NOT LIKE 'a%'", 0},
      {u"'a%b' LIKE 'a#%b' ESCAPE '#'", 1}, {u"'axb' LIKE 'a#%b' ESCAPE '#'", 0},
      {u"NULL LIKE 'x'", -1},         {u"NULL NOT LIKE 'x'", -1},
      {u"'abc' ] 'B'", 0},            {u"'abc' ~] 'B'", 1},
      {u"'abc' ]= 'ab'", 1},          {u"'abc' ]= 'b'", 0},              {u"'It''s' ~~ 'IT''S'", 1},
      {u"'\u00C9t\u00E9' LIKE 'ete'", 1}, {u"'\u00C9t\u00E9' ] 'ete'", 0}, {u"'\u00C9t\u00E9' ] '\u00C9t'", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(Truth(c.text), c.truth) << Narrow(c.text);
}

// A parameter's value becomes the pattern: as written for a plain
// parameter, matched literally with the '%' signs around it.
TEST(SqlPatternBuilders, ParametersAsPatterns) {
  struct Case {
    const char16_t* text;
    const char16_t* value;
    // With the value 5%, the pattern {p}% wants text that begins with the two characters 5%, so
    // '5%x' matches and '50' does not. Under a plain {p} the same % is a wildcard and '50'
    // matches. A quote in the value is an ordinary character and ends no literal.
    int truth;
  } cases[] = {
      {u"'5%x' LIKE {p}%", u"5%", 1},   {u"'50' LIKE {p}%", u"5%", 0},   {u"'50' LIKE {p}", u"5%", 1},
      {u"'a5%b' LIKE %{p}%", u"5%", 1}, {u"'x' LIKE %{p}", u"'", 0},      {u"'it''s' LIKE {p}", u"it's", 1},
      {u"'ab' NOT LIKE {p}%", u"a", 0},  {u"'a\\b' LIKE {p}", u"a\\b", 1},
  };
  for (const Case& c : cases) {
    CTypedValue value;
    value.SetString(c.value);
    sql::CSqlParameterSet parameters;
    parameters.AddNamed(u"p", value);
    EXPECT_EQ(Truth(c.text, &parameters), c.truth) << Narrow(c.text) << " with " << Narrow(c.value);
  }
}

TEST(SqlPatternBuilders, TextComparisonsNeedALiteral) {
  struct Case {
    const char16_t* text;
    // Columns count from 0 and include the last one, and they span the comparison alone, not the
    // whole condition: in "x = 1 AND a ] b" the a stands at 10 and the b at 14. A parameter is
    // refused like a column, even though a value could be bound to it later.
    int message, first, last;
  } cases[] = {
      {u"a ]= b", 45, 0, 5},
      {u"x = 1 AND a ] b", 44, 10, 14},
      {u"a ~] {p}", 44, 0, 7},
  };
  for (const Case& c : cases) {
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, false, &status);
    EXPECT_EQ(statement.nParseChecked(), 0) << Narrow(c.text);
    EXPECT_EQ(status.First().number, c.message) << Narrow(c.text);
    EXPECT_EQ(status.First().firstColumn, c.first) << Narrow(c.text);
    EXPECT_EQ(status.First().lastColumn, c.last) << Narrow(c.text);
  }
}

TEST(SqlPatternBuilders, LikeNodesCopyAndCompare) {
  // The two LIKE nodes differ in negation, escape and pattern, so IsSame has something to tell
  // apart when the clone of the left one is held against the right one.
  CSqlStatement statement(u"name NOT LIKE 'a#%' ESCAPE '#' AND b LIKE {p}", false, nullptr);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  sql::CSqlQueryNode* where = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere();
  auto* like = dynamic_cast<sql::CSqlLikeNode*>(where->pLeft());
  ASSERT_NE(like, nullptr);
  EXPECT_EQ(like->nEscape(), u'#');
  sql::CSqlQueryNode* clone = like->Clone(0, 0);
  // The test takes its own reference on the clone, and the Release below gives back that one; the
  // copied command further down is handled the same way.
  clone->AddRef();
  EXPECT_TRUE(clone->IsSame(*like));
  EXPECT_FALSE(clone->IsSame(*where->pRight()));
  clone->Release();
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = command->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  copy->AddRef();
  // The duplicate is compared by its printed tree, so negation, pattern and the still unbound ?1
  // must all survive the copy.
  EXPECT_EQ(sqltest::Shape(static_cast<sql::CSqlFilteredCommand*>(copy)->pWhere()), sqltest::Shape(where));
  copy->Release();
  command->Release();
}

}  // namespace

namespace {

TEST(SqlPatternBuilders, FullTextMatch) {
  CSqlStatement statement(u"MATCH(t.a, b) AGAINST ALL ('x y') AND MATCH(c) AGAINST ({p})", false, nullptr);
  ASSERT_EQ(statement.nParseChecked(), 1);
  sql::CSqlCommand* command = statement.pCommandFromExpression();
  ASSERT_NE(command, nullptr);
  sql::CSqlQueryNode* where = static_cast<sql::CSqlFilteredCommand*>(command)->pWhere();
  auto* first = dynamic_cast<sql::CSqlMatchNode*>(where->pLeft());
  auto* second = dynamic_cast<sql::CSqlMatchNode*>(where->pRight());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // ALL is what sets the mode; the second MATCH, written without it, keeps 0.
  EXPECT_NE(first->nMode(), 0);
  EXPECT_EQ(second->nMode(), 0);
  ASSERT_EQ(first->Columns().Nodes().size(), 2u);
  EXPECT_EQ(sqltest::Shape(first->Columns().Nodes()[0]), "t.a");
  EXPECT_EQ(sqltest::Shape(first->Columns().Nodes()[1]), "b");
  EXPECT_EQ(sqltest::Shape(first->pSearchText()), "'x y'");
  // The search text starts at its opening quote, column 27, while the whole MATCH ends at the
  // closing parenthesis, column 32.
  EXPECT_EQ(first->pSearchText()->Location().first_column, 27);
  EXPECT_EQ(first->EndLocation().last_column, 32);
  EXPECT_EQ(first->GetItemType(), 7);
  EXPECT_EQ(first->GetDisplaySize(false), 8);
  std::string children;
  // The iterator starts at 0 and NextChild moves it on until it returns null. The columns come
  // first, in text order, and the search text last.
  int32_t iterator = 0;
  while (sql::CSqlQueryNode* child = first->NextChild(iterator)) children += sqltest::Shape(child) + " ";
  EXPECT_EQ(children, "t.a b 'x y' ");
  CTypedValue relevance;
  first->Evaluate(relevance, 0);
  EXPECT_EQ(relevance.nLowType(), kTypeReal64) << "no search open: relevance 0";
  sql::CSqlQueryNode* clone = first->Clone(0, 0);
  clone->AddRef();
  EXPECT_EQ(static_cast<sql::CSqlMatchNode*>(clone)->Columns().Nodes().size(), 2u);
  EXPECT_FALSE(clone->IsSame(*second));
  clone->Release();
  sql::CSqlCopyMap map;
  sql::CSqlCommand* copy = command->pDuplicate(map);
  ASSERT_NE(copy, nullptr);
  copy->AddRef();
  auto* copied = dynamic_cast<sql::CSqlMatchNode*>(static_cast<sql::CSqlFilteredCommand*>(copy)->pWhere()->pLeft());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->Columns().Nodes().size(), 2u);
  // Without a value for p the second MATCH vanishes from the condition.
  sql::CSqlParameterSet none;
  ASSERT_TRUE(copy->bBindParameters(none, nullptr));
  // The AND goes with its lost operand and the left MATCH itself becomes the root. The comparison
  // is by pointer, so binding has to keep the existing node and not put a copy in its place.
  EXPECT_EQ(static_cast<sql::CSqlFilteredCommand*>(copy)->pWhere(), static_cast<sql::CSqlQueryNode*>(copied));
  copy->Release();
  command->Release();
  EXPECT_TRUE(statement.PendingObjects().empty());
}

}  // namespace

namespace {

// A message that stops the parse deep inside nested parentheses, after the
// parser's stacks have grown: what the parse held is all given back (the
// leak check of the sanitizer build watches it).
TEST(SqlPatternBuilders, AParseStoppedDeepInsideGivesEverythingBack) {
  // The 400 opening parentheses fill columns 0 to 399, so the refused comparison starts at column
  // 400, where the message must point. The depth stays far below the one at which the parser gives
  // up, so message 45 comes from the comparison and not from a full stack.
  std::u16string text(400, u'(');
  text += u"a ]= b";
  text += std::u16string(400, u')');
  sql::CSqlStatus status;
  CSqlStatement statement(text, false, &status);
  EXPECT_EQ(statement.nParseChecked(), 0);
  EXPECT_EQ(status.First().number, 45);
  EXPECT_EQ(status.First().firstColumn, 400);
}

// The spaced text form of a parsed LIKE: the tested expression, the
// operator, the pattern in quotes and an ESCAPE clause other than the backslash.
TEST(SqlPatternBuilders, LikeWritesItsSpacedText) {
  struct Case {
    const char16_t* text;
    // The leading space and the two spaces before the pattern belong to the expected text. An
    // ESCAPE '#' is written back because the pattern cannot be read without it; a backslash escape
    // is left out, being what LIKE uses when no clause is given. A quote inside the pattern is
    // doubled again.
    const char* written;
  } cases[] = {
      {u"name LIKE 'ab%'", " name LIKE  'ab%'"},
      {u"name NOT LIKE 'a#%' ESCAPE '#'", " name NOT LIKE  'a#%' ESCAPE '#'"},
      {u"name LIKE 'a\\%' ESCAPE '\\\\'", " name LIKE  'a\\%'"},
      {u"name LIKE 'it''s'", " name LIKE  'it''s'"},
  };
  for (const Case& c : cases) {
    CSqlStatement statement(c.text, false, nullptr);
    ASSERT_EQ(statement.nParseChecked(), 1) << Narrow(c.text);
    sql::CSqlCommand* command = statement.pCommandFromExpression();
    ASSERT_NE(command, nullptr);
    std::u16string out;
    static_cast<sql::CSqlFilteredCommand*>(command)->pWhere()->WriteText(out);
    EXPECT_EQ(Narrow(out), c.written) << Narrow(c.text);
    command->Release();
  }
}

}  // namespace
