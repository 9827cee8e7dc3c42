// A word that finds no memory while it is listed under its case forms
// leaves no list pointing at a word that is gone: the table answers it
// added or not, never a freed entry.
#include <gtest/gtest.h>

#include "compiler/frontend/ideographic/IdeographicTable.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

TEST(IdeographicWordNoMemoryTest, AWordListedInPartIsNeverLeftFreed) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  // The titlecase letter U+01C5 is listed under itself, U+01C4 and U+01C6;
  // the word before it made the lists of the last two, which must grow by
  // one pointer, and the table's own list of words grows too.
  const struct Row {
    const char* why;
    size_t failingSize;
  } rows[] = {
      {"growing a list of two", 2 * sizeof(void*)},
      {"a new list of one", sizeof(void*)},
  };
  for (const Row& row : rows) {
    CIdeographicTable table;
    ASSERT_TRUE(AddIdeographicWord(table, u"\u01C4x", 1, kAnywhere, 0, 0)) << row.why;
    gnFailingSize = row.failingSize;
    const bool added = AddIdeographicWord(table, u"\u01C5y", 2, kAnywhere, 0, 0);
    gnFailingSize = 0;
    EXPECT_FALSE(added) << row.why;
    for (const char16_t* text : {u"\u01C5y", u"\u01C4y", u"\u01C6y"}) {
      if (const CIdeographicTable::Entry* found = pFindIdeographicWord(table, text, 2, 1))
        EXPECT_EQ(found->token, 2) << row.why;
    }
    const CIdeographicTable::Entry* first = pFindIdeographicWord(table, u"\u01C6x", 2, 1);
    ASSERT_NE(first, nullptr) << row.why;
    EXPECT_EQ(first->token, 1) << row.why;
  }
}

}  // namespace
