// A message group stands for the messages of one check: its category is
// the largest, it is an error when one of them is, its text holds each
// message's on a line of its own, and what is set on it reaches each.
#include "compiler/messages/CompileMessageGroup.h"

#include <gtest/gtest.h>

#include <string>

#include "compiler/messages/CompileMessageList.h"

namespace {

constexpr int32_t kWarningWord = 0x200000;

ICompileMessage* pMessage(CCompileMessageList& list, int32_t number, int32_t categoryWord, const char16_t* text) {
  ICompileMessage* message = list.CreateMessage();
  message->SetNumber(number);
  message->SetCategoryWord(categoryWord, 0);
  message->SetTextFromOne(text);
  return message;
}

TEST(CompileMessageGroupTest, TheGroupAnswersForAllItsMessages) {
  CCompileMessageList list;
  ICompileMessage* warning = pMessage(list, 830, kWarningWord, u"first");
  ICompileMessage* error = pMessage(list, 816, 0, u"second");
  warning->AddRef();
  error->AddRef();
  auto* group = new CCompileMessageGroup(warning);
  group->AddRef();
  EXPECT_EQ(group->nCategory(), kCategoryWarning);
  EXPECT_FALSE(group->bIsError());
  EXPECT_EQ(std::u16string(group->pszText()), u"first");
  ASSERT_TRUE(group->bAdd(error));
  EXPECT_EQ(group->nCategory(), kCategoryError);
  EXPECT_TRUE(group->bIsError());
  EXPECT_EQ(group->nNumber(), 830) << "the first message's";
  EXPECT_EQ(std::u16string(group->pszText()), u"first\r\nsecond");
  group->SetValue64(0x1234);
  EXPECT_EQ(warning->nValue64(), 0x1234);
  EXPECT_EQ(error->nValue64(), 0x1234);
  group->AppendText(u"+", u"");
  EXPECT_EQ(std::u16string(error->pszText()), u"second+") << "appended to the last message";
  group->Release();
  // The group held a reference on each message: they outlive it only by
  // the test's own.
  warning->Release();
  error->Release();
}

}  // namespace
