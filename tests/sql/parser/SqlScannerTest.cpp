// The token reader over the scanner: token codes, texts and character
// columns of SQL texts, and the lexical errors with their messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sql/parser/SqlGrammar.hpp"
#include "sql/parser/SqlStatement.h"

namespace {

// Columns are counted in the source, the text is what the token keeps, so the two lengths may
// differ: l'x' spans columns 0 to 3 but its text is the three characters 'x'.
struct Tok {
  int code;
  // Both ends are inclusive and count from 0: "select" gives 0 and 5.
  int first, last;
  std::u16string text;
};

// Every token of a text until the end, lexical errors included.
std::vector<Tok> Tokens(const std::u16string& text, bool bracketIsToken = false) {
  // With no status object the lexical errors show as token codes alone, which is what the callers
  // compare.
  CSqlStatement statement(text, true, nullptr);
  // The switch has to come before the first NextToken, because a bracket may be the very first
  // character read, as in "[2]".
  if (bracketIsToken) statement.SetBracketIsToken(1);
  std::vector<Tok> tokens;
  // The bound ends the loop even if the scanner never reported the end. A text given here has to
  // stay under 1000 tokens, or its tail is left out of the result.
  for (int guard = 0; guard < 1000; ++guard) {
    statement.NextToken();
    const sql::SqlToken& t = statement.Token();
    // Code 0 marks the end of the text and is not stored, so an empty text gives an empty vector.
    if (t.code == 0) break;
    tokens.push_back({t.code, t.firstColumn, t.lastColumn, t.text});
    // The error token is stored before the loop stops, so it is the last element.
    // LexicalErrorTokens depends on this when it reads back().
    if (t.code == LEX_ERREUR_1 || t.code == LEX_ERREUR_2 || t.code == LEX_ERREUR_3) break;
  }
  return tokens;
}

// Flattening the list into one string spares Tok a comparison operator and lets a failed check
// print the whole stream. "  SELECT" becomes "547@2-7[SELECT] ".
std::string Describe(const std::vector<Tok>& tokens) {
  std::string out;
  for (const Tok& t : tokens) {
    out += std::to_string(t.code) + "@" + std::to_string(t.first) + "-" + std::to_string(t.last) + "[";
    for (char16_t c : t.text) out += c < 128 ? static_cast<char>(c) : '?';
    out += "] ";
  }
  return out;
}

// The codes the scanner returns are fixed: symbols 3 to 318 have their
// symbol number plus 255, the operators of the precedence table follow, the
// character tokens have their own codes.
static_assert(SQL_PARAM == 258 && SQL_STRINGUTF8 == 408 && SQL_BLANK == 439 && LEX_ERREUR_1 == 440 &&
              LEX_ERREUR_3 == 442 && SQL_SELECT == 547 && Reserve == 573);
// Symbol 318 gives 573 for Reserve, and the nine codes here run on from 574 to 582. A token added
// or moved in the grammar shifts these values and stops the build.
static_assert(R_BRA == 574 && COMP_ENVCONTIENT == 575 && COMP_EGALSOUPLE == 576 && SQL_OR == 577 &&
              SQL_XOR == 578 && SQL_AND == 579 && SQL_NOT == 580 && SQL_UMINUS == 581 && SQL_PREC_TOKEN == 582);

// A keyword counts only as a whole word: "selectx" is one name. "GO TO" may be joined by a tab but
// not by a line break, and columns run on across a line break, so in "GO\nTO" the TO starts at 3.
// A number stops where its form breaks: "1e" is the integer 1 and the name e.
TEST(SqlScanner, TokenStreamsWithTheirColumns) {
  struct Case {
    const char16_t* text;
    std::vector<Tok> tokens;
  } cases[] = {
      {u"select", {{SQL_SELECT, 0, 5, u"select"}}},
      {u"Select", {{SQL_SELECT, 0, 5, u"Select"}}},
      {u"selectx", {{SQL_NAME, 0, 6, u"selectx"}}},
      {u"SELECTED", {{SQL_NAME, 0, 7, u"SELECTED"}}},
      // Two blanks are two tokens: SELECT starts at column 2.
      {u"  SELECT", {{SQL_SELECT, 2, 7, u"SELECT"}}},
      {u"GO\tTO", {{SQL_GOTO, 0, 4, u"GO\tTO"}}},
      {u"GO\nTO", {{SQL_NAME, 0, 1, u"GO"}, {SQL_TO, 3, 4, u"TO"}}},
      {u"ET ETA", {{SQL_AND, 0, 1, u"ET"}, {SQL_NAME, 3, 5, u"ETA"}}},
      {u"ou non pas", {{SQL_OR, 0, 1, u"ou"}, {SQL_NOT, 3, 5, u"non"}, {SQL_NOT, 7, 9, u"pas"}}},
      {u"%abc %", {{SQL_NAME, 0, 3, u"%abc"}, {SQL_POURCENT, 5, 5, u"%"}}},
      {u"12 12. 1.5e-3 2E10",
       {{SQL_ENTIER, 0, 1, u"12"}, {SQL_REEL, 3, 5, u"12."}, {SQL_REEL_EXP, 7, 12, u"1.5e-3"},
        {SQL_REEL_EXP, 14, 17, u"2E10"}}},
      {u"1e", {{SQL_ENTIER, 0, 0, u"1"}, {SQL_NAME, 1, 1, u"e"}}},
      {u"1abc", {{SQL_ENTIER, 0, 0, u"1"}, {SQL_NAME, 1, 3, u"abc"}}},
      {u".5", {{'.', 0, 0, u"."}, {SQL_ENTIER, 1, 1, u"5"}}},
      {u"'it''s'", {{SQL_STRING, 0, 6, u"'it''s'"}}},
      {u"'a\\'b'", {{SQL_STRING, 0, 5, u"'a\\'b'"}}},
      {u"'a\\\\' x", {{SQL_STRING, 0, 4, u"'a\\\\'"}, {SQL_NAME, 6, 6, u"x"}}},
      // The prefix is cut from the text but counts in the columns.
      {u"l'x'", {{SQL_STRINGW, 0, 3, u"'x'"}}},
      {u"L'ab' a", {{SQL_STRINGW, 0, 4, u"'ab'"}, {SQL_NAME, 6, 6, u"a"}}},
      {u"UTF8'ab' a", {{SQL_STRINGW, 0, 7, u"'ab'"}, {SQL_NAME, 9, 9, u"a"}}},
      {u"{d '2024-02-30'}", {{SQL_ODBC_DATE, 0, 15, u"{d '2024-02-30'}"}}},
      {u"{ t '23:59:59.123' }", {{SQL_ODBC_TIME, 0, 19, u"{ t '23:59:59.123' }"}}},
      {u"{ts '2024-01-02  10:11:12'}", {{SQL_ODBC_DATETIME, 0, 26, u"{ts '2024-01-02  10:11:12'}"}}},
      {u"{abc} ?", {{SQL_PARAM, 0, 4, u"{abc}"}, {SQL_PARAM_ODBC, 6, 6, u"?"}}},
      {u"[my col]", {{SQL_NAME, 0, 7, u"[my col]"}}},
      {u"\"a\"\"b\"", {{SQL_NAME, 0, 5, u"\"a\"\"b\""}}},
      {u"a -- note", {{SQL_NAME, 0, 0, u"a"}}},
      {u"1--1", {{SQL_ENTIER, 0, 0, u"1"}}},
      {u"a//b\nc", {{SQL_NAME, 0, 0, u"a"}, {SQL_NAME, 5, 5, u"c"}}},
      {u"a=b==c<>d!=e", {{SQL_NAME, 0, 0, u"a"}, {COMP_EGAL, 1, 1, u"="}, {SQL_NAME, 2, 2, u"b"},
                         {COMP_EGAL, 3, 4, u"=="}, {SQL_NAME, 5, 5, u"c"}, {COMP_DIF, 6, 7, u"<>"},
                         {SQL_NAME, 8, 8, u"d"}, {COMP_DIF, 9, 10, u"!="}, {SQL_NAME, 11, 11, u"e"}}},
      {u"<=>=~=~]~~ ~ !~ ||", {{COMP_INFEGAL, 0, 1, u"<="}, {COMP_SUPEGAL, 2, 3, u">="},
                               {COMP_ENVEGAL, 4, 5, u"~="}, {COMP_ENVCONTIENT, 6, 7, u"~]"},
                               {COMP_EGALSOUPLE, 8, 9, u"~~"}, {SQL_REGEXP2, 11, 11, u"~"},
                               {SQL_NOT_REGEXP2, 13, 14, u"!~"}, {STRING_PLUS, 16, 17, u"||"}}},
      {u"(+)(+", {{SQL_JOINPLUS, 0, 2, u"(+)"}, {'(', 3, 3, u"("}, {'+', 4, 4, u"+"}}},
      // A character outside the basic plane is one column.
      {u"'\U0001F600' x", {{SQL_STRING, 0, 2, u"'\U0001F600'"}, {SQL_NAME, 4, 4, u"x"}}},
      {u"\u00e9t\u00e9 x", {{SQL_NAME, 0, 2, u"\u00e9t\u00e9"}, {SQL_NAME, 4, 4, u"x"}}},
      {u"REGEXP_LIKE ADD_MONTHS EXTRACTVALUE DATABASE INT",
       {{SQL_REGEXPLIKE, 0, 10, u"REGEXP_LIKE"}, {DATE_ADDMONTH, 12, 21, u"ADD_MONTHS"},
        {STRING_XML_EXTRACT_VALUE, 23, 34, u"EXTRACTVALUE"}, {SQL_DB, 36, 43, u"DATABASE"},
        {SQL_INTEGER, 45, 47, u"INT"}}},
  };
  for (const Case& c : cases) {
    // Brackets keep their default meaning here, which is why "[my col]" is expected as one name
    // with its brackets still in the text.
    const std::vector<Tok> got = Tokens(c.text);
    EXPECT_EQ(Describe(got), Describe(c.tokens));
  }
}

// Outside Unicode mode a UTF-8 literal passes through the code page of the
// machine's character set (1252 here): what it lacks becomes '?'.
TEST(SqlScanner, Utf8LiteralsFollowTheUnicodeMode) {
  // Nine source characters, prefix and quotes included, so the token ends at column 8 in both
  // modes, whatever the conversion does to its text.
  const std::u16string text = u"UTF8'\u00e9\u20ac\u4e2d'";
  for (bool bUnicode : {true, false}) {
    CSqlStatement statement(text, bUnicode, nullptr);
    statement.NextToken();
    EXPECT_EQ(statement.Token().code, SQL_STRINGW);
    EXPECT_EQ(statement.Token().lastColumn, 8);
    EXPECT_EQ(statement.Token().text, bUnicode ? u"'\u00e9\u20ac\u4e2d'" : u"'\u00e9\u20ac?'") << bUnicode;
  }
}

// The same three characters are either a subscript of three tokens or one quoted name; the scanner
// can't tell from the text and relies on the switch.
TEST(SqlScanner, BracketIsASubscriptOnlyWhenTheGrammarSaysSo) {
  EXPECT_EQ(Describe(Tokens(u"[2]", true)),
            Describe({{L_BRA, 0, 0, u"["}, {SQL_ENTIER, 1, 1, u"2"}, {R_BRA, 2, 2, u"]"}}));
  EXPECT_EQ(Describe(Tokens(u"[2]", false)), Describe({{SQL_NAME, 0, 2, u"[2]"}}));
}

// The first code stands for a text that ends inside an open quote, bracket or brace, the second
// for a character that starts no token, the third for a brace whose content takes a wrong turn. In
// the third case the span stops at the character that broke the form: "{d '2024-2-3'}" is rejected
// as "{d ", columns 0 to 2.
TEST(SqlScanner, LexicalErrorTokens) {
  struct Case {
    const char16_t* text;
    int code;
    int first, last;
  } cases[] = {
      {u"{abc", LEX_ERREUR_1, 0, 3},       // the end inside a parameter name
      {u"'abc", LEX_ERREUR_1, 0, 3},
      {u"\"abc", LEX_ERREUR_1, 0, 3},
      {u"[abc", LEX_ERREUR_1, 0, 3},
      {u"|", LEX_ERREUR_2, 0, 0},
      {u"a }", LEX_ERREUR_2, 2, 2},
      {u"\\", LEX_ERREUR_2, 0, 0},
      {u"#", LEX_ERREUR_2, 0, 0},
      {u"!", LEX_ERREUR_2, 0, 0},
      {u"{a.b}", LEX_ERREUR_3, 0, 2},      // the rejected text is "{a."
      {u"{d '2024-2-3'}", LEX_ERREUR_3, 0, 2},
  };
  for (const Case& c : cases) {
    const std::vector<Tok> got = Tokens(c.text);
    // Calling back() on an empty vector is undefined, so the test has to stop here if no token
    // came.
    ASSERT_FALSE(got.empty());
    // The error need not be the first token: "a }" gives the name a before it.
    EXPECT_EQ(got.back().code, c.code) << Describe(got);
    EXPECT_EQ(got.back().first, c.first) << Describe(got);
    EXPECT_EQ(got.back().last, c.last) << Describe(got);
  }
}

// An unfinished text becomes message 2, a rejected one message 14, or 39 when the brace opens with
// KVMEMOBINAIRE in either letter case. There the quoted part is a brace, 13 letters and one more
// character, 15 in all, hence columns 7 to 21.
TEST(SqlScanner, LexicalErrorsBecomeMessagesAtTheirPlace) {
  struct Case {
    const char16_t* text;
    int message;
    int first, last;
    const char16_t* quoted;
  } cases[] = {
      {u"SELECT 'abc", 2, 7, 10, u"'abc"},
      {u"SELECT a FROM t WHERE b = #", 14, 26, 26, u"#"},
      {u"SELECT {a.b}", 14, 7, 9, u"{a."},
      {u"SELECT {KVMEMOBINAIRE.x}", 39, 7, 21, u"{KVMEMOBINAIRE."},
      {u"SELECT {kvmemobinaire-1}", 39, 7, 21, u"{kvmemobinaire-"},
  };
  for (const Case& c : cases) {
    // Declared before the statement, which holds a pointer to it, so that it is destroyed after
    // the statement.
    sql::CSqlStatus status;
    CSqlStatement statement(c.text, true, &status);
    // The run returns 0 on failure and 1 on success.
    EXPECT_EQ(statement.nRunLocked(), 0);
    EXPECT_EQ(status.First().number, c.message);
    EXPECT_EQ(status.First().firstColumn, c.first);
    EXPECT_EQ(status.First().lastColumn, c.last);
    EXPECT_EQ(status.First().text, c.quoted);
  }
}

// No line break closes the comment here; the end of the text has to do it without being taken for
// an unfinished token.
TEST(SqlScanner, ACommentMayEndTheText) {
  sql::CSqlStatus status;
  CSqlStatement statement(u"SELECT a FROM t -- the end", true, &status);
  EXPECT_EQ(statement.nRunLocked(), 1);
  EXPECT_FALSE(status.bHasMessage());
}

}  // namespace
