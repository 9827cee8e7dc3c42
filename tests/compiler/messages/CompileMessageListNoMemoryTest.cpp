// An error that finds no room in the list of held errors does not end the
// process: the first error is still kept (its text answers the failed
// compilation), a later one is let go, and nothing leaks.
#include <gtest/gtest.h>

#include <string>

#include "compiler/messages/CompileMessageList.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

ICompileMessage* Error(CCompileMessageList& list, const char16_t* text, int32_t line) {
  ICompileMessage* message = list.CreateMessage();
  message->SetTextFromOne(text);
  message->SetPosition(0, line, 0, line);
  message->SetPositionKind(kPositionLineColumn);
  return message;
}

TEST(CompileMessageListNoMemoryTest, AnErrorWithoutRoomKeepsTheFirstErrorAndTheProcess) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  // The list's first growth takes one slot, its second two.
  const struct Row {
    const char* why;
    size_t failingOnFirst, failingOnSecond;
    const char16_t* held;  // the text of the one error held
  } rows[] = {
      {"the first error", sizeof(void*), 0, u"second"},
      {"a later error", 0, 2 * sizeof(void*), u"premier"},
  };
  for (const Row& row : rows) {
    CCompileMessageList list;
    ICompileMessage* first = Error(list, u"premier", 1);
    ICompileMessage* second = Error(list, u"second", 2);
    gnFailingSize = row.failingOnFirst;
    EXPECT_EQ(list.AddMessage(first, 1), kCategoryError) << row.why;
    gnFailingSize = row.failingOnSecond;
    EXPECT_EQ(list.AddMessage(second, 1), kCategoryError) << row.why;
    gnFailingSize = 0;
    EXPECT_EQ(list.HasError(), 1) << row.why;
    EXPECT_EQ(std::u16string(list.FirstErrorText()), u"premier (2,1)") << row.why;
    ASSERT_EQ(list.nHeldCount(), 1u) << row.why;
    EXPECT_EQ(std::u16string(list.pHeld(0)->pszText()), row.held) << row.why;
  }
}

}  // namespace
