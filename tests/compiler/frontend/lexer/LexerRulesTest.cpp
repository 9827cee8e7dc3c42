/*
 * Checks single rules of the lexer on short sources, either by a dump of all tokens or by stepping
 * with Next and looking at the value, the location and the reported error numbers. Each source
 * gets a LexerRun of its own, so flags and errors do not carry over, while the keyword tables are
 * built once and shared. Flags on the scanner are set by hand where a rule depends on them.
 */
#include <gtest/gtest.h>

#include "compiler/frontend/tree/SyntaxErrors.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "tests/compiler/support/LexerDump.h"

namespace {

class LexerRulesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  std::string Dump(const std::u16string& source) {
    LexerRun run(tables);
    run.Start(source);
    return run.Dump();
  }
  static CKeywordTables tables;
};
CKeywordTables LexerRulesTest::tables;

// A source and its dump. Positions are line:column from zero, and the end is the last character
// itself, so "0:0-0:2" covers three characters.
struct Case {
  const char16_t* source;
  const char* dump;
};

TEST_F(LexerRulesTest, OperatorsTakeTheLongestMatch) {
  // Full-width signs give the same tokens as the ASCII ones, and their columns count characters,
  // not bytes.
  const Case cases[] = {
      {u"[=]", "0:0-0:2 [=]\n"},        {u"[~~]", "0:0-0:3 [~~]\n"},   {u"[~", "0:0-0:1 [~\n"},
      {u"[[", "0:0-0:1 [[\n"},          {u"~~]", "0:0-0:2 ~~]\n"},     {u"=]", "0:0-0:1 =]\n"},
      {u"<=>", "0:0-0:2 <=>\n"},        {u"<>", "0:0-0:1 <>\n"},       {u"<<", "0:0-0:1 <<\n"},
      {u"+=", "0:0-0:1 +=\n"},          {u"--", "0:0-0:1 --\n"},       {u"||", "0:0-0:1 ||\n"},
      {u"::", "0:0-0:1 ::\n"},          {u"？", "0:0-0:0 ?\n"},        {u"［＝］", "0:0-0:2 [=]\n"},
      // "<-" is one token: x<-1 is x, "<-", 1.
      {u"x<-1", "0:0-0:0 IDENTIFIER \"x\"\n0:1-0:2 <-\n0:3-0:3 INTEGER =t8\n"},
      // D' is the article; ID' is a word and an unterminated quoted name.
      {u"D'abord", "0:0-0:1 KW_OF\n0:2-0:6 IDENTIFIER \"abord\"\n"},
      {u"ID'x", "0:0-0:1 IDENTIFIER \"ID\"\n"},
      // 1 .. is an integer and a range; 0m12. is one currency.
      {u"1 ..", "0:0-0:0 INTEGER =t8\n0:2-0:3 ..\n"},
      {u"0m12.", "0:0-0:4 NUMBER_M =t10\n"},
      // A point ends a word: a.b is three tokens.
      {u"x.y", "0:0-0:0 IDENTIFIER \"x\"\n0:1-0:1 .\n0:2-0:2 IDENTIFIER \"y\"\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dump(c.source), c.dump) << Utf16ToUtf8(c.source);
}

// The two words followed by a name open an internal procedure (one token
// over both words and the blanks between); as the first words of the code
// without a name after them they are a header's keyword and the
// procedure's name.
TEST_F(LexerRulesTest, InternalProcedureWordsBeforeAName) {
  // The joined token runs from the first word to the end of the second: 9 letters, 3 blanks and 7
  // letters give columns 0 to 18. With a parenthesis or nothing after them the words stay apart.
  const Case cases[] = {
      {u"PROCEDURE   INTERNE p", "0:0-0:18 #522\n0:20-0:20 IDENTIFIER \"p\"\n"},
      {u"x\nINTERNAL\tPROCEDURE p", "0:0-0:0 IDENTIFIER \"x\"\n0:1-0:1 NEWLINE\n1:0-1:17 #522\n1:19-1:19 IDENTIFIER \"p\"\n"},
      {u"PROCEDURE   INTERNE(p)",
       "0:0-0:8 KW_PROCEDURE\n0:12-0:18 IDENTIFIER \"INTERNE\"\n0:19-0:19 (\n0:20-0:20 IDENTIFIER \"p\"\n0:21-0:21 )\n"},
      {u"PROCEDURE INTERNE", "0:0-0:8 KW_PROCEDURE\n0:10-0:16 IDENTIFIER \"INTERNE\"\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dump(c.source), c.dump) << Utf16ToUtf8(c.source);
}

TEST_F(LexerRulesTest, ColonNamesNeedTheirFlag) {
  LexerRun run(tables);
  run.Start(u":nom");
  // With the flag off, the colon is a token of its own and the name follows at column 1.
  run.scanner.bColonNames = 0;
  EXPECT_EQ(run.Dump(), "0:0-0:0 :\n0:1-0:3 IDENTIFIER \"nom\"\n");
}

TEST_F(LexerRulesTest, NamedArgumentEndNeedsItsFlag) {
  LexerRun run(tables);
  // The same two signs twice: first read as two tokens, then, with the flag set, as one. Reading
  // that token clears the flag, so it must be set again for each use.
  run.Start(u">: >:");
  EXPECT_EQ(run.Next(), TK_GREATER);
  EXPECT_EQ(run.location.last_column, 0);
  EXPECT_EQ(run.Next(), TK_COLON);
  run.scanner.bNamedArgEnd = 1;
  EXPECT_EQ(run.Next(), TK_NAMED_ARG_END);
  EXPECT_EQ(run.scanner.bNamedArgEnd, 0);
}

TEST_F(LexerRulesTest, EndOfInputInsideTexts) {
  // Inside a multi-line string it is reported; inside a string it is not.
  LexerRun multi(tables);
  multi.Start(u"[\nabc");
  EXPECT_EQ(multi.Next(), TK_MULTILINE_START);
  EXPECT_EQ(multi.Next(), TK_MULTILINE_UNTERMINATED);
  EXPECT_EQ(multi.sink.numbers, std::vector<int32_t>{3});
  LexerRun plain(tables);
  plain.Start(u"\"abc");
  // The unterminated string gives no token at all, just the end of the input.
  EXPECT_EQ(plain.Next(), END_OF_INPUT);
  EXPECT_TRUE(plain.sink.numbers.empty());
}

TEST_F(LexerRulesTest, LineEndsBelongToStringsWhenTheCoreSaysSo) {
  LexerRun run(tables);
  run.Start(u"\"a\nb\" x");
  // With this flag the line end is part of the string, so the token text holds both quotes and the
  // line feed, and no error is reported.
  run.scanner.bMultiLineQuotes = 1;
  EXPECT_EQ(run.Next(), TK_STRING);
  EXPECT_EQ(std::string(run.scanner.pTokenText(), size_t(run.scanner.nTokenLength())), "\"a\nb\"");
  EXPECT_TRUE(run.sink.numbers.empty());
}

TEST_F(LexerRulesTest, PlusBeforeAContinuationIsReportedOnce) {
  LexerRun run(tables);
  run.Start(u"x + ...\n y");
  // x is an identifier as well, so the line is tested too: the loop stops at y, on the line after
  // the continuation.
  while (run.Next() != TK_IDENTIFIER || run.location.first_line != 1) {
  }
  EXPECT_EQ(run.scanner.bPlusContinued(), 1);
  // The first call cleared the state, so the second answers 0.
  EXPECT_EQ(run.scanner.bPlusContinued(), 0);
}

TEST_F(LexerRulesTest, AMarkerItemLosesTheTextBeforeALineEnd) {
  LexerRun run(tables);
  // Here \b is the backspace character that encloses the marker, not a letter. The line end drops
  // "perdu", and the item keeps what follows it.
  run.Start(u"\b$perdu\n$nom\b");
  EXPECT_EQ(run.Next(), TK_MARKER);
  ASSERT_NE(run.value, nullptr);
  const char16_t* text = nullptr;
  run.value->leaf->value->value.nGetTextW(&text);
  EXPECT_EQ(std::u16string(text), u"nom");
}

TEST_F(LexerRulesTest, BlockMarkerLinesMustEndWithTheClosingSign) {
  LexerRun open(tables);
  open.Start(u"<BLOC x\n<bloc y>\n<FIN>");
  EXPECT_EQ(open.Next(), TK_BLOCK_START);
  // The missing closing sign is reported, but the line still gives its token and the lexer goes on
  // with the next one.
  EXPECT_EQ(open.sink.numbers, std::vector<int32_t>{86});
  EXPECT_EQ(open.Next(), TK_NEWLINE);
  EXPECT_EQ(open.Next(), TK_BLOCK_START);
  EXPECT_EQ(open.Next(), TK_NEWLINE);
  EXPECT_EQ(open.Next(), TK_BLOCK_END);
  // Still the one error from the first line: the two lines that end with the sign add none.
  EXPECT_EQ(open.sink.numbers.size(), 1u);
}

TEST_F(LexerRulesTest, ALongCommentKeepsItsLineAComment) {
  std::u16string source = u"//" + std::u16string(5000, u'x') + u"é\ny";
  LexerRun run(tables);
  run.Start(source);
  EXPECT_EQ(run.Next(), TK_COMMENT);
  // Each x is one byte in UTF-8, so here the number of characters equals the limit in bytes.
  EXPECT_EQ(std::u16string(run.value->leaf->text).size(), size_t(CScanner::kCommentBytes));
  // The part of the comment past the limit must not be read as code: the next token is the line
  // end.
  EXPECT_EQ(run.Next(), TK_NEWLINE);
  EXPECT_EQ(run.Next(), TK_IDENTIFIER);
}

TEST_F(LexerRulesTest, ACommentCutAtItsLimitKeepsWholeCharacters) {
  // Each é takes two bytes in UTF-8, so the first would reach byte 4001. It is left out whole, as
  // half of it would not be a valid character.
  std::u16string source = u"//" + std::u16string(3999, u'x') + u"ééé";
  LexerRun run(tables);
  run.Start(source);
  EXPECT_EQ(run.Next(), TK_COMMENT);
  EXPECT_EQ(std::u16string(run.value->leaf->text), std::u16string(3999, u'x'));
}

TEST_F(LexerRulesTest, ALongBlankLineAfterAContinuationIsReadAsCode) {
  std::u16string source = u"x ...\n" + std::u16string(3000, u' ') + u"\ny";
  // The line end after the continuation gives no token, but the one after the 3000 blanks does, at
  // column 3000.
  EXPECT_EQ(Dump(source), "0:0-0:0 IDENTIFIER \"x\"\n1:3000-1:3000 NEWLINE\n2:0-2:0 IDENTIFIER \"y\"\n");
}

TEST_F(LexerRulesTest, TokensLongerThanTheBufferGrowIt) {
  std::u16string name(40000, u'n');
  LexerRun run(tables);
  run.Start(name + u" z");
  EXPECT_EQ(run.Next(), TK_IDENTIFIER);
  // The name comes back at its full 40000 characters, so growing the buffer loses nothing of the
  // token begun before.
  EXPECT_EQ(std::u16string(run.value->leaf->text).size(), name.size());
  EXPECT_EQ(run.Next(), TK_IDENTIFIER);
  EXPECT_TRUE(run.sink.numbers.empty());
}

TEST_F(LexerRulesTest, ATokenPastTheBufferLimitEndsTheInputWithAnError) {
  LexerRun run(tables);
  // Lowered so that a name of 100000 characters passes the limit. The lexer then reports one error
  // and ends the input, and the loop below finishes.
  run.scanner.maxBufferSize = 32768;
  run.Start(std::u16string(100000, u'n'));
  while (run.Next() != END_OF_INPUT) {
  }
  EXPECT_EQ(run.sink.numbers, std::vector<int32_t>{kErrTokenTooLong});
}

TEST_F(LexerRulesTest, BytesGivenBackAtTheBufferStartAreReadFirst) {
  LexerRun run(tables);
  run.Start(u"ab");
  // Given back last, read first: z then y is read as "yz", and the source's own characters follow
  // in the same identifier.
  run.scanner.Unput('z');
  run.scanner.Unput('y');
  EXPECT_EQ(run.Next(), TK_IDENTIFIER);
  EXPECT_EQ(std::u16string(run.value->leaf->text), u"yzab");
}

TEST_F(LexerRulesTest, TheFirstErrorTextEndsWithItsPosition) {
  LexerRun run(tables);
  run.Start(u"x = 1\ny = \"open");
  while (run.Next() != END_OF_INPUT) {
  }
  std::u16string noEnd = u"x = 1\n  §";
  LexerRun second(tables);
  second.Start(noEnd);
  while (second.Next() != END_OF_INPUT) {
  }
  const char16_t* text = second.messages.FirstErrorText();
  ASSERT_NE(text, nullptr);
  std::u16string shown(text);
  EXPECT_EQ(shown.substr(shown.size() - 6), u" (2,3)");
}

TEST_F(LexerRulesTest, ErrorsWithoutASinkOnlySetTheFlag) {
  LexerRun run(tables);
  run.scanner.SetErrorSink(nullptr);
  run.Start(u"§");
  // The sign is no token, so the end of the input comes at once. The flag is then the one trace of
  // the error, as no message is held.
  EXPECT_EQ(run.Next(), END_OF_INPUT);
  EXPECT_EQ(run.scanner.errorFlag, 1);
  EXPECT_EQ(run.messages.nHeldCount(), 0u);
}

}  // namespace
