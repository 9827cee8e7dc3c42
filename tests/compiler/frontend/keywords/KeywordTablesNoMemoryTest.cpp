// A build of the keyword tables that runs out of memory part way through
// the ideographic keywords leaves nothing that a later build would take for
// done: the next build enters every ideographic keyword.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "compiler/frontend/keywords/KeywordData.h"
#include "compiler/frontend/keywords/KeywordTables.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

TEST(KeywordTablesNoMemoryTest, AFailedBuildIsDoneAgainInFull) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  constexpr size_t kWords = std::size(kIdeographicKeywords);
  // The table's list of its words grows from 64 to 128 entries at the 65th
  // word; failing that growth stops the build after 64 words.
  static_assert(kWords > 64 && kWords <= 128);
  CKeywordTables tables;
  tables.EnableIdeographicKeywords();
  gnFailingSize = 128 * sizeof(void*);
  const bool built = tables.bBuild();
  gnFailingSize = 0;
  ASSERT_FALSE(built);
  ASSERT_FALSE(tables.bIsBuilt());
  // It stopped inside the ideographic keywords: every plain keyword is in,
  // the special names are not made yet.
  ASSERT_NE(tables.nFindKeyword(std::end(kKeywordEntries)[-1].word), 0);
  ASSERT_EQ(tables.pSpecialNames(kFirstSpecialNames), nullptr);

  ASSERT_TRUE(tables.bBuild());
  EXPECT_EQ(tables.IdeographicKeywords().nCount(), kWords);
  for (const IdeographicKeyword& word : kIdeographicKeywords) {
    const int32_t length = int32_t(std::char_traits<char16_t>::length(word.word));
    const CIdeographicTable::Entry* found =
        pFindIdeographicWord(tables.IdeographicKeywords(), word.word, length, word.contextMask);
    ASSERT_NE(found, nullptr) << word.row;
    EXPECT_EQ(found->word, word.word) << word.row;
  }
}

}  // namespace
