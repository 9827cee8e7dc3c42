#include <string>

#include "compiler/messages/CompileMessage.h"
#include "compiler/messages/CompileMessageTexts.h"
#include "compiler/syntax/SyntaxRecords.h"
#include "tests/compiler/codegen/GeneratorFixture.h"

namespace {

using GeneratorReportsTest = GeneratorFixture;

int32_t nCountOf(ICompileMessage* message) { return static_cast<CCompileMessage*>(message)->nRefCount(); }

// The code of a deferred raise: 7, the raise kind, and the text operand of
// the message's text, the first literal of the pool.
void ExpectRaise(const GeneratorFixture& fixture, uint32_t at, uint8_t kind, const char16_t* text) {
  ASSERT_GE(fixture.CodeLength(), at + 10);
  EXPECT_EQ(fixture.Code()[at], kOpDeferredRaise);
  EXPECT_EQ(fixture.Code()[at + 1], kind);
  EXPECT_EQ(fixture.CodeWord(at + 2), 0u);  // the first use of its literal
  EXPECT_EQ(fixture.CodeWord(at + 6), 0u);
  EXPECT_EQ(fixture.PoolText(0), text);
  EXPECT_EQ(fixture.PoolWord(4), at + 2);  // the literal's use is the operand
}

// An error is handed to the list and raised where it was reported; a
// message of another category leaves the code as it is and is not kept
// (the leak check sees it freed).
TEST_F(GeneratorReportsTest, AnErrorIsReportedAndRaisedAnotherMessageOnlyReported) {
  CLeaf leaf{CSourceSpan{4, 4, 9, 12}, nullptr, 0, nullptr};
  generator.ReportError(kMsgInProcedure, kPositionLineColumn, &leaf, {u"P", u"1"});  // category 1
  EXPECT_EQ(CodeLength(), 0u);
  EXPECT_EQ(buffers.literals.nLength(), 0u);
  EXPECT_FALSE(messages.HasError());

  generator.ReportError(kErrBadStatement, kPositionLineColumn, &leaf, {u"x"});
  ASSERT_EQ(messages.nHeldCount(), 1u);
  ICompileMessage* error = messages.pHeld(0);
  EXPECT_EQ(nCountOf(error), 1);  // the list's reference only
  ExpectRaise(*this, 0, kRaiseReported, error->pszText());
  EXPECT_EQ(std::u16string(messages.FirstErrorText()), std::u16string(error->pszText()) + u" (5,10)");
}

// A made message handed to the generator: an error is raised with 35 when
// it was made to be raised at run time, else 34; another message writes
// nothing; no message does nothing.
TEST_F(GeneratorReportsTest, DeferredRaiseOfAMadeMessage) {
  struct Row {
    int32_t categoryWord;
    bool raised;
    uint8_t kind;
  };
  for (Row row : {Row{0, true, kRaiseReported}, Row{kCategoryWordRaisedAtRunTime, true, kRaiseAtRunTime},
                  Row{0x100005, false, 0}}) {
    buffers.code.Clear();
    buffers.literals.Clear();
    messages.Clear();
    ICompileMessage* message = environment.pMakeMessageAt(kErrBadStatement, kPositionLine, nullptr, {u"y"});
    ASSERT_NE(message, nullptr);
    message->SetCategoryWord(row.categoryWord, 0);
    generator.EmitDeferredRaise(message);
    EXPECT_EQ(messages.nHeldCount(), row.raised ? 1u : 0u) << row.categoryWord;
    if (row.raised) {
      EXPECT_EQ(nCountOf(message), 1) << row.categoryWord;
      ExpectRaise(*this, 0, row.kind, message->pszText());
    } else {
      EXPECT_EQ(CodeLength(), 0u) << row.categoryWord;
    }
  }
  buffers.code.Clear();
  generator.EmitDeferredRaise(nullptr);
  EXPECT_EQ(CodeLength(), 0u);
}

// A type name that names no type: message 103 about the name, with the
// name as its insert, at the name's leaf, raised in the code. Without a
// position the message has none (-1 lines); without memory for the
// message nothing is written.
TEST_F(GeneratorReportsTest, AnUnknownTypeNameIsReportedAboutTheName) {
  CLeaf leaf{CSourceSpan{2, 2, 6, 11}, nullptr, 0, nullptr};
  generator.ReportDeclarationMessage(u"Voiture", &leaf);
  ASSERT_EQ(messages.nHeldCount(), 1u);
  ICompileMessage* message = messages.pHeld(0);
  EXPECT_EQ(message->nNumber(), kErrUnknownType);
  EXPECT_EQ(std::u16string(message->pszSubject()), u"Voiture");
  EXPECT_NE(std::u16string(message->pszText()).find(u"Voiture"), std::u16string::npos);
  EXPECT_EQ(message->nPositionKind(), kPositionLineColumn);
  CompilePosition position;
  message->pGetPosition(&position);
  EXPECT_EQ(position.firstLine, 2);
  EXPECT_EQ(position.firstColumn, 6);
  EXPECT_EQ(position.lastColumn, 11);
  ExpectRaise(*this, 0, kRaiseReported, message->pszText());
  EXPECT_EQ(std::u16string(messages.FirstErrorText()), std::u16string(message->pszText()) + u" (3,7)");

  generator.ReportDeclarationMessage(u"Avion", nullptr);
  ASSERT_EQ(messages.nHeldCount(), 2u);
  messages.pHeld(1)->pGetPosition(&position);
  EXPECT_EQ(position.firstLine, -1);
  EXPECT_EQ(CodeLength(), 20u);  // a second raise after the first
}

// An inline class is refused with message 1045 at its leaf; the answer is 1.
TEST_F(GeneratorReportsTest, AnInlineClassIsRefused) {
  CLeaf leaf{CSourceSpan{7, 8, 0, 3}, nullptr, 0, nullptr};
  EXPECT_EQ(generator.ReportMessageAt(&leaf), 1);
  ASSERT_EQ(messages.nHeldCount(), 1u);
  ICompileMessage* message = messages.pHeld(0);
  EXPECT_EQ(message->nNumber(), kErrInlineClassRefused);
  EXPECT_EQ(message->nPositionKind(), kPositionLineColumn);
  ExpectRaise(*this, 0, kRaiseReported, message->pszText());
  EXPECT_EQ(std::u16string(messages.FirstErrorText()), std::u16string(message->pszText()) + u" (8,1)");
}

// The generation of a tree, whose routines are missing, reports that and
// raises it in the code, at the root's leaf or, without one, nowhere.
// A refused statement: its module reports it at the statement's kind and
// raises it where the body starts, after recording the statement's line;
// an empty body compiles.
TEST_F(GeneratorReportsTest, RefusedStatementsAreReportedAtTheirKindAndRaised) {
  CCodeGenerator statements{{&environment, nullptr, nullptr, kGenerateStatements}, buffers};
  CLeaf leaf{CSourceSpan{0, 0, 1, 2}, nullptr, 361, nullptr};  // GLOBAL, refused outside an element
  CNod kindNode{{}, &leaf, nullptr};
  CNod statement{{&kindNode}, nullptr, nullptr};
  CNod root{{&statement}, nullptr, nullptr};  // the list's one cell
  EXPECT_EQ(statements.nGenerate(&root), 0);
  ASSERT_EQ(messages.nHeldCount(), 1u);
  EXPECT_EQ(messages.pHeld(0)->nNumber(), kErrGlobalOutsideElement);
  EXPECT_EQ(std::u16string(messages.FirstErrorText()), std::u16string(messages.pHeld(0)->pszText()) + u" (1,2)");
  ASSERT_GE(CodeLength(), statements.m_bodyStart + 2);
  EXPECT_EQ(Code()[statements.m_bodyStart], kOpDeferredRaise);
  EXPECT_EQ(Code()[statements.m_bodyStart + 1], kRaiseReported);
  ASSERT_EQ(statements.Lines().size(), 1u);
  EXPECT_EQ(statements.Lines()[0], std::make_pair(1u, 0u));

  // Nothing to compile: a module without message.
  messages.Clear();
  CCodeGenerator nothing{{&environment, nullptr, nullptr, kGenerateElement}, buffers};
  EXPECT_EQ(nothing.nGenerate(nullptr), 0);
  EXPECT_EQ(messages.nHeldCount(), 0u);
  EXPECT_EQ(LoadU16(Code()), 0x0CB1);
}

}  // namespace
