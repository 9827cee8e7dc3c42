/*
 * Runs short source texts through the scanner and compares the token kinds, to pin down when a
 * contextual word is a keyword and when it is an ordinary identifier. Tokens makes a new run for
 * each text, starts it, lets an optional setup function set scanner flags, then reads to the end
 * of the input. The keyword tables are built once and shared by these runs. The last tests drive a
 * run by hand, to look at a scanner flag or at token positions, and the ideographic ones build
 * tables of their own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "compiler/frontend/classifier/WordClassifier.h"
#include "tests/compiler/support/LexerDump.h"

namespace {

class WordClassifierTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  // The tokens of a text, without line ends.
  std::vector<int32_t> Tokens(const std::u16string& source, void (*setup)(CScanner&) = nullptr) {
    // A new run for each text keeps the context flags left by one text from reaching the next.
    LexerRun run(tables);
    run.Start(source);
    // The flags are set after the start and before the first token is read, so that they already
    // apply to the first word.
    if (setup) setup(run.scanner);
    std::vector<int32_t> tokens;
    for (int32_t token = run.Next(); token != END_OF_INPUT; token = run.Next())
      if (token != TK_NEWLINE) tokens.push_back(token);
    return tokens;
  }
  static CKeywordTables tables;
};
CKeywordTables WordClassifierTest::tables;

using List = std::vector<int32_t>;

TEST_F(WordClassifierTest, EachFollowsForUntilAnotherKeyword) {
  EXPECT_EQ(Tokens(u"POUR CHAQUE"), (List{KW_FOR, KW_CHAQUE}));
  EXPECT_EQ(Tokens(u"CHAQUE"), (List{TK_IDENTIFIER}));
  // An identifier clears only the first after-FOR flag.
  EXPECT_EQ(Tokens(u"POUR i EACH"), (List{KW_FOR, TK_IDENTIFIER, KW_EACH}));
  // SI is a keyword and ends the context that POUR opened, so CHAQUE is an identifier again; an
  // identifier in its place, as i above, still lets EACH through.
  EXPECT_EQ(Tokens(u"POUR SI CHAQUE"), (List{KW_FOR, KW_IF, TK_IDENTIFIER}));
  // After EACH the element words are keywords; a pair does not share a token.
  EXPECT_EQ(Tokens(u"POUR TOUT CHAQUE LIGNE ROW SEPAREE SEPARATED"),
            (List{KW_FOR, KW_ALL, TK_IDENTIFIER, TK_IDENTIFIER, TK_IDENTIFIER, TK_IDENTIFIER, TK_IDENTIFIER}));
  EXPECT_EQ(Tokens(u"POUR CHAQUE LIGNE ROW SEPAREE SEPARATED"),
            (List{KW_FOR, KW_CHAQUE, KW_LIGNE, KW_ROW, KW_SEPAREE, KW_SEPARATED}));
}

TEST_F(WordClassifierTest, ErrorFollowsIfForOneWord) {
  EXPECT_EQ(Tokens(u"SI erreur"), (List{KW_IF, KW_ERROR}));
  // The context after SI lasts one word: x uses it up, and erreur comes too late.
  EXPECT_EQ(Tokens(u"SI x erreur"), (List{KW_IF, TK_IDENTIFIER, TK_IDENTIFIER}));
  EXPECT_EQ(Tokens(u"erreur", [](CScanner& s) { s.bErrorWord = 1; }), (List{KW_ERROR}));
}

// Contextual words ignore case; a word with other characters is none of them.
TEST_F(WordClassifierTest, ContextualWordsIgnoreCase) {
  EXPECT_EQ(Tokens(u"pour chaque"), (List{KW_FOR, KW_CHAQUE}));
  EXPECT_EQ(Tokens(u"POUR Each"), (List{KW_FOR, KW_EACH}));
  EXPECT_EQ(Tokens(u"SI ERREUR"), (List{KW_IF, KW_ERROR}));
  EXPECT_EQ(Tokens(u"SI erreür"), (List{KW_IF, TK_IDENTIFIER}));
  EXPECT_EQ(Tokens(u"SI errors"), (List{KW_IF, TK_IDENTIFIER}));     // one letter longer
  EXPECT_EQ(Tokens(u"SI erro"), (List{KW_IF, TK_IDENTIFIER}));       // one letter short
  auto declaration = [](CScanner& s) { s.bTypeWords = 1; };
  // AN is itself read in the declaration context and does not end it, so Système is still a
  // keyword. Its accent is accepted, unlike the ü of erreür above.
  EXPECT_EQ(Tokens(u"AN Système", declaration), (List{KW_ARTICLE, KW_SYSTEME}));
}

TEST_F(WordClassifierTest, DeclarationWords) {
  auto declaration = [](CScanner& s) { s.bTypeWords = 1; };
  EXPECT_EQ(Tokens(u"systeme SYSTEM an", declaration), (List{KW_SYSTEME, KW_SYSTEM, KW_ARTICLE}));
  EXPECT_EQ(Tokens(u"systeme SYSTEM an"), (List{TK_IDENTIFIER, TK_IDENTIFIER, TK_IDENTIFIER}));
  auto typeWords = [](CScanner& s) { s.bTypeWords = s.bTypeWordsExtra = 1; };
  // The type-word context lasts one word, and over an article.
  EXPECT_EQ(Tokens(u"une Enumeration", typeWords), (List{KW_ARTICLE, KW_ENUMERATION}));
  // An identifier ends the type-word context, where the article in the row above carried it on.
  EXPECT_EQ(Tokens(u"x Combinaison", typeWords), (List{TK_IDENTIFIER, TK_IDENTIFIER}));
}

TEST_F(WordClassifierTest, FromFollowsInherits) {
  // The word from keeps the context that hérite opened, so a second one is a keyword too; the
  // identifier x in the next row closes it.
  EXPECT_EQ(Tokens(u"hérite from from"), (List{KW_INHERITS, KW_OF, KW_OF}));
  EXPECT_EQ(Tokens(u"hérite x from"), (List{KW_INHERITS, TK_IDENTIFIER, TK_IDENTIFIER}));
}

TEST_F(WordClassifierTest, TargetWords) {
  auto target = [](CScanner& s) { s.bTargetWords = 1; };
  EXPECT_EQ(Tokens(u"cible target configuration", target), (List{KW_TARGET, KW_TARGET, KW_CONFIGURATION}));
}

TEST_F(WordClassifierTest, KeywordsOffLeavesOnlyContextualWords) {
  auto off = [](CScanner& s) { s.bKeywordLookup = 0; };
  EXPECT_EQ(Tokens(u"SI POUR", off), (List{TK_IDENTIFIER, TK_IDENTIFIER}));
}

TEST_F(WordClassifierTest, ProcedureIsRemembered) {
  LexerRun run(tables);
  run.Start(u"PROCEDURE p");
  run.Next();
  // One token has been read, so the flag is set by the word PROCEDURE itself, before the name that
  // follows.
  EXPECT_EQ(run.scanner.bHeaderSeen, 1);
}

TEST_F(WordClassifierTest, IdeographicRunsSplitAroundKeywords) {
  CKeywordTables ideographic;
  // These tables are local, so the shared ones of the suite stay without ideographic keywords.
  // They are enabled before the build.
  ideographic.EnableIdeographicKeywords();
  ASSERT_TRUE(ideographic.bBuild());
  LexerRun run(ideographic);
  run.Start(u"如果甲乙那么");
  // Six characters without a separator give three tokens of two columns each: a keyword at 0 to 1,
  // the name at 2 to 3, and KW_THEN at 4 to 5.
  EXPECT_EQ(run.Dump(), "0:0-0:1 #529\n0:2-0:3 IDENTIFIER \"甲乙\"\n0:4-0:5 KW_THEN\n");
}

TEST_F(WordClassifierTest, ProjectNamesHoldingKeywordsStayWhole) {
  CKeywordTables ideographic;
  ideographic.EnableIdeographicKeywords();
  ASSERT_TRUE(ideographic.bBuild());
  // The name is offered before the run starts, so the keyword inside it no longer splits it:
  // columns 0 to 3 come back as one identifier.
  OfferName(ideographic.IdeographicKeywords(), ideographic.IdeographicNames(), u"甲创建乙");
  LexerRun run(ideographic);
  run.Start(u"甲创建乙");
  EXPECT_EQ(run.Dump(), "0:0-0:3 IDENTIFIER \"甲创建乙\"\n");
}

}  // namespace
