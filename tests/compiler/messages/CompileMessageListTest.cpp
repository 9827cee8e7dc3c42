/*
 * Checks the message list and the messages it creates: which ones are held as errors, how the
 * first error's text is put together from its text, position and kind, and how one message can
 * show another in its place. Messages come from the list's CreateMessage, or from pNewCompileError
 * for a numbered error, and are then added to the list or given back with DeleteMessage. The last
 * tests cover the text and position operations of a single message and the errors built by number.
 */
#include <gtest/gtest.h>

#include <string>

#include "compiler/messages/CompileErrors.h"
#include "compiler/messages/CompileMessageList.h"
#include "compiler/messages/CompileMessageTexts.h"

namespace {

ICompileMessage* Message(CCompileMessageList& list, int32_t categoryWord, const char16_t* text, int32_t line,
                         int32_t column, int32_t kind = kPositionLineColumn) {
  ICompileMessage* message = list.CreateMessage();
  message->SetCategoryWord(categoryWord, 0);
  message->SetTextFromOne(text);
  // The column comes before the line, for the start and then for the end. Both ends are the same
  // point here, counted from 0, while the shown text counts from 1.
  message->SetPosition(column, line, column, line);
  message->SetPositionKind(kind);
  return message;
}

TEST(CompileMessageListTest, OnlyErrorsAreHeldAndTheFirstStays) {
  CCompileMessageList list;
  ICompileMessage* first = Message(list, 0x150000, u"premier", 4, 9);   // outside every range: an error
  ICompileMessage* second = Message(list, 0, u"second", 1, 1);
  ICompileMessage* notice = Message(list, 0x100005, u"info", 1, 1);     // category 1
  EXPECT_EQ(list.AddMessage(first, 1), kCategoryError);
  EXPECT_EQ(list.AddMessage(second, 1), kCategoryError);
  EXPECT_EQ(list.AddMessage(notice, 1), kCategoryInfo);
  // The list holds errors only, so the notice is still the test's to delete; the two errors stay
  // in the list until Clear.
  list.DeleteMessage(notice);
  EXPECT_EQ(list.HasError(), 1);
  ASSERT_EQ(list.nHeldCount(), 2u);
  EXPECT_EQ(list.pHeld(0), first);
  EXPECT_EQ(list.pHeld(1), second);
  EXPECT_EQ(std::u16string(list.FirstErrorText()), u"premier (5,10)");
  list.Clear();
  EXPECT_EQ(list.HasError(), 0);
  EXPECT_EQ(list.FirstErrorText(), nullptr);
}

TEST(CompileMessageListTest, PositionKindsShapeTheText) {
  struct Row {
    int32_t kind;
    const char16_t* text;
  };
  for (Row row : {Row{kPositionLine, u"x (5)"}, Row{kPositionLineColumn, u"x (5,10)"}, Row{kPositionRelative7, u"x"}}) {
    CCompileMessageList list;
    list.AddMessage(Message(list, 0, u"x", 4, 9, row.kind), 1);
    EXPECT_EQ(std::u16string(list.FirstErrorText()), row.text);
  }
}

TEST(CompileMessageListTest, ARedirectedMessageShowsTheOneItStandsFor) {
  CCompileMessageList list;
  ICompileMessage* real = Message(list, 0, u"vrai", 2, 0);
  // The redirect reaches the real message through the address of this array, stored in its extra
  // word, so the array must stay alive while the redirect is followed.
  ICompileMessage* record[1] = {real};
  ICompileMessage* redirect = Message(list, kCategoryWordRedirect, u"renvoi", 3, 0);
  redirect->SetExtraWord(reinterpret_cast<uintptr_t>(record));
  list.AddMessage(redirect, 1);
  EXPECT_EQ(std::u16string(list.FirstErrorText()), u"vrai (3,1)");
  real->AddRef();
  real->Release();
}

TEST(CompileMessageTest, TextOperations) {
  CCompileMessageList list;
  ICompileMessage* message = list.CreateMessage();
  message->SetTextFromTwo(u"a", u"b");
  message->AppendText(u"c", nullptr);
  // Both parts go in front in the order given, so the text grows from "ab" to "abc" to "<>abc".
  // The null second part of the append adds nothing.
  message->PrependText(u"<", u">");
  EXPECT_EQ(std::u16string(message->pszText()), u"<>abc");
  message->SetBaseWordA(7);
  message->SetBaseWordB(0);
  EXPECT_EQ(message->bHasBaseWordA(), 0);
  message->SetPositionMarked(1, 2, 3, 4, 9);
  message->SetLineWhenMarked(8);
  CompilePosition position;
  EXPECT_EQ(message->pGetPosition(&position)->firstLine, 2);  // only a position marked -1 moves
  // A plain SetPosition leaves the position marked -1, so the same call that had no effect above
  // now moves the last line from 4 to 8.
  message->SetPosition(1, 2, 3, 4);
  message->SetLineWhenMarked(8);
  EXPECT_EQ(message->pGetPosition(&position)->lastLine, 8);
  list.DeleteMessage(message);
}

TEST(CompileErrorsTest, ErrorsTakeTheirTextInTheRunsLanguage) {
  CCompileMessageList list;
  ICompileMessage* error = pNewCompileError(list, kErrInvalidLiteral, 2, CSourceSpan{3, 3, 7, 9}, u"0c999");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->nNumber(), kErrInvalidLiteral);
  EXPECT_EQ(error->bIsError(), 1);
  list.AddMessage(error, 1);
  // The library's language code is French until the machine says otherwise.
  EXPECT_EQ(std::u16string(list.FirstErrorText()), u"Valeur littérale invalide : 0c999 (4,8)");
  // A number without a definition gives null instead of a message, so the result has to be tested
  // before use.
  EXPECT_EQ(pNewCompileError(list, 9999, 2, CSourceSpan{}, nullptr), nullptr);
}

}  // namespace
