/*
 * Pins down the syntax trees that the parser builds for small sources. Each table-driven test
 * parses its sources with a ParseRun and compares the dumped tree as text, so a change in a node's
 * kind, nesting or order of children shows up as a differing string. The expected strings are put
 * together from the REF, OPERAND and INT macros, and one test wraps them with Lines. The last test
 * looks at the source spans of two operands instead.
 */
#include <gtest/gtest.h>

#include "tests/compiler/support/TreeDump.h"

namespace {

class ParserModesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(tables.bBuild()); }
  static CKeywordTables tables;
};
CKeywordTables ParserModesTest::tables;

struct Case {
  // The start word for the parse. Only the first test reads it; the tables with one fixed start
  // word put 0 here.
  int32_t mode;
  const char16_t* source;
  const char* tree;
};

// Names the trees use: a reference to a name, and the same as an operand.
#define REF(n) "N(K400; N(K264; K264'" n "', L), L)"
// Adjacent string literals are joined by the compiler, so OPERAND("x") becomes N(K402; N(K400;
// N(K400; N(K264; K264'x', L), L))).
#define OPERAND(n) "N(K402; N(K400; " REF(n) "))"
// The argument is turned into text by #n and is therefore written without quotes: INT(3) gives
// N(K402; N(K401; K267=3)).
#define INT(n) "N(K402; N(K401; K267=" #n "))"

TEST_F(ParserModesTest, EveryModeParsesIntoItsRoot) {
  const Case cases[] = {
      {KW_START_DYNAMIC, u"", "N(0; L, L)"},  // header 0, no calls, no lines, no leading lines
      {KW_START_EDITOR, u"", "N(0; L, L)"},
      {KW_START_WATCH, u"x+y*z", "N(K292; " OPERAND("x") ", N(K297; " OPERAND("y") ", " OPERAND("z") "))"},
      {KW_START_VALUE, u"t[1].x", "N(K400; N(K264; K264't', L), N(K273; N(" INT(1) "; L), N(K303; K264'x', L)))"},
      {KW_START_EXTERNAL_LANGUAGE, u"x += 3", "N(N(K278; " REF("x") ", " INT(3) "); L)"},
      {KW_START_LINES_I, u"SI x ALORS y = 1 SINON y = 2",
       "N(K322; " OPERAND("x") ", N(K405; N(N(K305; " REF("y") ", " INT(1) "); L), N(K321; N(N(K305; " REF("y") ", " INT(2)
       "); L))))"},
      {KW_START_DECLARATION, u"u, v est un entier", "N(N(K336; L))"},
      {KW_START_DECLARATION, u"c est une Classe", "N(N(K308))"},  // accepted without members
      {KW_START_LINE, u"x est un entier // c", "N(N(K351; N(K264; K264'x', L), N(N(K336; L); L, 0, L)); K263' c')"},
  };
  for (const Case& c : cases) {
    ParseRun run(tables, c.mode, c.source);
    EXPECT_EQ(run.result, kParseAccepted) << Utf16ToUtf8(c.source);
    // The result alone is not enough: a parse that recovers from an error is answered as accepted
    // too, and only the sink shows the difference.
    EXPECT_TRUE(run.sink.events.empty()) << Utf16ToUtf8(c.source);
    EXPECT_EQ(run.Tree(), c.tree) << Utf16ToUtf8(c.source);
  }
}

TEST_F(ParserModesTest, ExpressionsGroupAsTheirLevelsSay) {
  // Nesting in the dump shows what was joined first: in "p ET q OU r" the K352 node of ET lies
  // inside the K353 node of OU, and in "p OU q ET r" it is the reverse. A chained comparison such
  // as "1 < x < 10" is one K355 node with two operators and three operands, not a comparison of a
  // comparison. "x = 1 A 10" uses the same node with K287 as both operators.
  const Case cases[] = {
      // One logical level: AND and OR group from the left.
      {0, u"p ET q OU r", "N(K353; N(K352; " OPERAND("p") ", " OPERAND("q") "), " OPERAND("r") ")"},
      {0, u"p OU q ET r", "N(K352; N(K353; " OPERAND("p") ", " OPERAND("q") "), " OPERAND("r") ")"},
      {0, u"1 < x < 10", "N(K355; N(K289; K289), N(" INT(1) "; " OPERAND("x") ", " INT(10) "))"},
      {0, u"x = 1 A 10", "N(K356; K291, N(K355; N(K287; K287), N(" INT(1) "; " OPERAND("x") ", " INT(10) ")))"},
      {0, u"-2 ^ 2", "N(K295; N(K503; " INT(2) ", " INT(2) "))"},  // the sign applies to the power
      {0, u"()", "K4147"},
      {0, u"(1, 2)", "N[K4147](" INT(1) "; N(" INT(2) "; L))"},
      {0, u"t.FIN", "N(K402; N(K400; N(K400; N(K264; K264't', L), N(K303; K264'FIN', L))))"},
  };
  for (const Case& c : cases) {
    // In watch mode the root is the expression itself, so the expected trees have no list of lines
    // around them.
    ParseRun run(tables, KW_START_WATCH, c.source);
    EXPECT_EQ(run.result, kParseAccepted) << Utf16ToUtf8(c.source);
    EXPECT_EQ(run.Tree(), c.tree) << Utf16ToUtf8(c.source);
  }
}

// The body lines of a dynamic text: its first line's statement, or all of them.
std::string Lines(const std::string& tree) { return "N(0; L, " + tree + ")"; }

TEST_F(ParserModesTest, StatementsAndBlocksBuildTheirShapes) {
  // A list of lines nests in its second child: each node holds its statement, then the node of the
  // next line. The five SORTIR lines are thus five levels deep, and "SORTIR SELON" and "SELON
  // SORTIR" end up as the same K461 node. "CAS <- 9" is read as "<" followed by a signed 9: K289,
  // then K295 around the operand.
  const Case cases[] = {
      {0, u"PROCEDURE f\r\n", "N(N(N(K315; 0, N(K264'f'; L)); L); L, L)"},  // no parentheses: L() parameters
      {0, u"PROCEDURE f()\r\n", "N(N(N(K315; 0, N(K264'f'; L)); L); L, L)"},
      {0, u"SORTIR\r\nSORTIR(2)\r\nSORTIR:\r\nSORTIR SELON\r\nSELON SORTIR\r\n",
       "N(0; L, N(N(K327); N(N(K327; 0, K267=2); N(N(K327; K300); N(N(K461; L); N(N(K461; L); L, L), L), L), L), L))"},
      {0, u"BOUCLE\r\nFIN\r\n", "N(0; L, N(N(K324; N(L; K317, L, L)); L, L))"},
      {0, u"BOUCLE(3)\r\nFAIRE TANTQUE k\r\n",
       "N(0; L, N(N(K324; N(L; K317, N(K271; 0, " INT(3) "), " OPERAND("k") ")); L, L))"},
      {0, u"SELON k\r\nCAS 1\r\nCAS 2 A 5\r\nCAS > 7\r\nCAS <- 9\r\nAUTRE CAS\r\nFIN\r\n",
       "N(0; L, N(N(K371; " OPERAND("k") ", N(N(K372; N(N(K372; " INT(1) "); L), L); N(N(K372; N(N(K357; " INT(2) ", " INT(5)
       "); L), L); N(N(K372; N(N(K322; K290, " INT(7) "); L), L); N(N(K372; N(N(K322; K289, N(K295; " INT(9)
       ")); L), L); N(N(K373; L); L))))), K317); L, L))"},
      {0, u"QUAND EXCEPTION DANS\r\np()\r\nFAIRE\r\nq()\r\nSINON\r\nr()\r\nFIN\r\n",
       "N(0; L, N(N(K377; N(N(N(K400; N(K400; N(K264; K264'p', L), N(K271; L, L))); L, L); N(N(K400; N(K400; N(K264; "
       "K264'q', L), N(K271; L, L))); L, L), N(N(K400; N(K400; N(K264; K264'r', L), N(K271; L, L))); L, L), N(K407; "
       "K321, K317))); L, L))"},
      {0, u"SI c ALORS\r\nx()\r\nSINON SI d ALORS\r\ny()\r\nFIN\r\n",
       "N(0; L, N(N(K322; " OPERAND("c") ", N(K323; N(N(K400; N(K400; N(K264; K264'x', L), N(K271; L, L))); L, L), "
       "N(K403; " OPERAND("d") ", N(K404; N(N(K400; N(K400; N(K264; K264'y', L), N(K271; L, L))); L, L), L, K317)))); L, "
       "L))"},
  };
  for (const Case& c : cases) {
    ParseRun run(tables, KW_START_DYNAMIC, c.source);
    EXPECT_EQ(run.result, kParseAccepted) << Utf16ToUtf8(c.source);
    EXPECT_TRUE(run.sink.events.empty()) << Utf16ToUtf8(c.source);
    // The rows spell out the whole root here, because a PROCEDURE line does not sit under the root
    // that Lines would add.
    EXPECT_EQ(run.Tree(), c.tree) << Utf16ToUtf8(c.source);
  }
}

TEST_F(ParserModesTest, LoopsAndDeclarationsBuildTheirShapes) {
  // A counted loop holds its variable, its bounds with the step, and its body. The body is closed
  // by K317 even on one line without FIN, so both ways of writing the loop have the same shape;
  // "PAS 2" fills the place that is L when no step is given.
  const Case cases[] = {
      // A counted loop on one line; with ";" and FIN; a missing step is L().
      {0, u"POUR i = 1 A 9 x()\r\n",
       "N(N(K326; N(K400; " REF("i") "), N(" INT(1) "; " INT(9) ", L, N(K357; K383)), N(N(N(K400; N(K400; N(K264; K264'x', L), "
       "N(K271; L, L))); L); K317)); L, L)"},
      {0, u"POUR i = 1 A 9 PAS 2; x(); FIN\r\n",
       "N(N(K326; N(K400; " REF("i") "), N(" INT(1) "; " INT(9) ", " INT(2) ", N(K357; K383)), N(N(N(K400; N(K400; N(K264; "
       "K264'x', L), N(K271; L, L))); L); K317)); L, L)"},
      {0, u"POUR TOUT ELEMENT e DE t\r\nFIN\r\n",
       "N(N(K409; N(K482; N(" OPERAND("e") "), N(" OPERAND("t") ")), N(L; K317)); L, L)"},
      // A target word alone reads as the operand of its name.
      {0, u"POUR TOUT ELEMENT\r\nFIN\r\n", "N(N(K409; N(K409; " OPERAND("ELEMENT") ", L), N(L; K317)); L, L)"},
      {0, u"POUR CHAQUE LIGNE DE t\r\nFIN\r\n", "N(N(K409; N(K483; L, " OPERAND("t") "), N(L; K317)); L, L)"},
      {0, u"POUR CHAQUE chaîne s DE texte SEPAREE PAR \",\"\r\nFIN\r\n",
       "N(N(K409; N(K487; N(" REF("s") "), N(" OPERAND("texte") "; N(K402; N(K401; K270','=\",\")))), N(L; K317)); L, "
       "L)"},
      // Two names share one declarator.
      {0, u"u, v est un entier = 5\r\n",
       "N(N(K351; N(K264; K264'u', N(K264; K264'v', L)), N(N(K336; L); " INT(5) ", 0, L)); L, L)"},
      // Dimensions by "par" and in brackets give the same array type.
      {0, u"m est un tableau de 5 par 3 entiers\r\n",
       "N(N(K351; N(K264; K264'm', L), N(N(K345; N(N(" INT(5) "; N(" INT(3) "; L)); N(K336; L))); L, 0, L)); L, L)"},
      {0, u"n est un tableau [5, 3] de entiers\r\n",
       "N(N(K351; N(K264; K264'n', L), N(N(K345; N(N(" INT(5) "; N(" INT(3) "; L)); N(K336; L))); L, 0, L)); L, L)"},
      {0, u"w est une chaîne fixe sur 10\r\n", "N(N(K351; N(K264; K264'w', L), N(N(K340; " INT(10) "); L, 0, L)); L, L)"},
      // Keywords as attribute words are kept as the texts of their tokens.
      {0, u"x est un entier <de, LOCAL>\r\n",
       "N(N(K351; N(K264; K264'x', L), N(N(K336; L); L, 0, N(N(N(N(N(K0'<348>'; K348=\"\"))); N(N(N(N(K0'<362>'; "
       "K362=\"\")))))))); L, L)"},
  };
  for (const Case& c : cases) {
    ParseRun run(tables, KW_START_DYNAMIC, c.source);
    EXPECT_EQ(run.result, kParseAccepted) << Utf16ToUtf8(c.source);
    EXPECT_TRUE(run.sink.events.empty()) << Utf16ToUtf8(c.source);
    // These rows give only the body lines, so the root with its 0 header is added before
    // comparing.
    EXPECT_EQ(run.Tree(), Lines(c.tree)) << Utf16ToUtf8(c.source);
  }
}

TEST_F(ParserModesTest, SpansRunFromTheFirstSymbolToTheLast) {
  // x = 1 ET <line break> y: the comparison covers "x = 1", the right
  // operand stands on the next line.
  ParseRun run(tables, KW_START_WATCH, u"x = 1 ET\r\n  y");
  ASSERT_NE(run.scanner.pSyntaxRoot, nullptr);
  // Child 0 of a binary node holds the operator, so the operands are children 1 and 2.
  const CNod* left = run.scanner.pSyntaxRoot->child[1];
  const CNod* right = run.scanner.pSyntaxRoot->child[2];
  // Checked before the spans are read, since RecordText is given the leaves of both operands.
  ASSERT_TRUE(left && left->leaf && right && right->leaf);
  EXPECT_EQ(RecordText(left->leaf, true), "K0@0:0-0:4");
  EXPECT_EQ(RecordText(right->leaf, true), "K0@1:2-1:2");
}

}  // namespace
