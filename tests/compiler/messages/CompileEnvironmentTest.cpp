/*
 * Checks how a compile environment turns an error number, a position kind, a span and text
 * arguments into a message. Each test works on a fresh list and an environment that points to it,
 * may set part of the environment's state (start line, procedure, current element), then reads
 * back the message's position, kind, text or location words. pMakeMessageAt only makes the
 * message, so the test deletes it through the list; nReportMessage also decides where the message
 * is kept.
 */
#include <gtest/gtest.h>

#include <string>

#include "compiler/messages/CompileEnvironment.h"
#include "compiler/messages/CompileMessageList.h"

namespace {

class CompileEnvironmentTest : public ::testing::Test {
 protected:
  // Declared before environment, which is given its address: members are built in this order and
  // destroyed in reverse, so the list outlives the environment.
  CCompileMessageList messages;
  CCompileEnvironment environment{&messages};
  CSourceSpan span{105, 106, 2, 9};  // lines 105-106, columns 2-9
};

CompilePosition PositionOf(ICompileMessage* message) {
  CompilePosition position;
  message->pGetPosition(&position);
  return position;
}

TEST_F(CompileEnvironmentTest, AMessageIsPositionedOnItsSpan) {
  ICompileMessage* message = environment.pMakeMessageAt(kErrBadStatement, kPositionLineColumn, &span, {u"x"});
  ASSERT_NE(message, nullptr);
  CompilePosition position = PositionOf(message);
  EXPECT_EQ(position.firstLine, 105);
  EXPECT_EQ(position.lastColumn, 9);
  EXPECT_EQ(message->nPositionKind(), kPositionLineColumn);
  EXPECT_EQ(message->nNumber(), kErrBadStatement);
  EXPECT_EQ(std::u16string(message->pszText()).find(u"'x'") != std::u16string::npos, true);
  messages.DeleteMessage(message);
}

TEST_F(CompileEnvironmentTest, AStartLineMakesPositionsRelative) {
  environment.startLineOffset = 100;
  environment.detailText = u"détail";
  struct Row {
    int32_t kind;
    int32_t shownKind;
  };
  // Each absolute kind turns into its own relative one once a start line is set, so both pairs are
  // checked.
  for (Row row : {Row{kPositionLine, kPositionRelative7}, Row{kPositionLineColumn, kPositionRelative8}}) {
    ICompileMessage* message = environment.pMakeMessageAt(kErrBadStatement, row.kind, &span, {u"x"});
    ASSERT_NE(message, nullptr);
    // The offset of 100 is taken off both lines of the span: 105 becomes 5 and 106 becomes 6.
    EXPECT_EQ(PositionOf(message).firstLine, 5);
    EXPECT_EQ(PositionOf(message).lastLine, 6);
    EXPECT_EQ(message->nPositionKind(), row.shownKind);
    EXPECT_EQ(std::u16string(message->pszDetail()), u"détail");
    messages.DeleteMessage(message);
  }
}

TEST_F(CompileEnvironmentTest, InsideAProcedureTheMessageNamesItAndItsLine) {
  environment.procedure = {u"Calcul", CSourceSpan{100, 120, 0, 3}};
  ICompileMessage* message = environment.pMakeMessageAt(kErrBadStatement, kPositionLineColumn, &span, {u"x"});
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(PositionOf(message).firstLine, 100);  // the procedure's span
  std::u16string text = message->pszText();
  EXPECT_NE(text.find(u"Calcul"), std::u16string::npos);
  EXPECT_NE(text.find(u"106"), std::u16string::npos);  // the span's line, counted from 1
  messages.DeleteMessage(message);
}

TEST_F(CompileEnvironmentTest, KeptMessagesGoToTheSlotOrToTheList) {
  // With a slot the message is handed to the caller, the list stays without error and the caller
  // deletes the message. With a null slot the list keeps it.
  ICompileMessage* slot = nullptr;
  EXPECT_EQ(environment.nReportMessage(&slot, kErrBadStatement, kPositionLine, &span, {u"x"}), kCategoryError);
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(messages.HasError());
  messages.DeleteMessage(slot);
  EXPECT_EQ(environment.nReportMessage(nullptr, kErrBadStatement, kPositionLine, &span, {u"x"}), kCategoryError);
  EXPECT_TRUE(messages.HasError());
  // Number 0 ends the definitions: it is never found.
  EXPECT_EQ(environment.nReportMessage(nullptr, 0, kPositionLine, &span, {}), -1);
}

TEST_F(CompileEnvironmentTest, TheElementBeingCompiledStampsItsMessages) {
  CompileOrigin origin{u"E", u"E", u"", 7, 9, 11, 21, 22};
  environment.currentElement = &origin;
  // The two ids share one 64-bit value, 9 in the high half and 7 in the low half: 38654705671.
  EXPECT_EQ(environment.nCurrentElementIds(), (int64_t(9) << 32) | 7);
  ICompileMessage* message = environment.pMakeMessageAt(kErrBadStatement, kPositionLine, &span, {u"x"});
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->nLocationWord1(), 21);
  EXPECT_EQ(message->nLocationWord2(), 22);
  messages.DeleteMessage(message);
  // origin is a local of this test while environment belongs to the fixture, so the pointer is
  // dropped before origin goes away. Without an element the ids read -1.
  environment.currentElement = nullptr;
  EXPECT_EQ(environment.nCurrentElementIds(), -1);
}

}  // namespace
