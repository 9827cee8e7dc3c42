// A parse whose tree could not get the records it needed (a block of nodes
// or of leaves could not be allocated) is not answered as accepted: its tree
// lacks parts, and the error flag says so to the callers that read it.
#include <gtest/gtest.h>

#include "compiler/syntax/SyntaxRecords.h"
#include "tests/compiler/support/TreeDump.h"
#include "tests/support/ThrowingAllocator.h"

namespace {

using throwingallocator::gnFailingSize;

TEST(ParserNoMemoryTest, APoolWithoutMemoryFailsTheParse) {
  if (!throwingallocator::bFailingAllocationsHonoured()) GTEST_SKIP() << "the allocator is not replaced";
  CKeywordTables tables;
  ASSERT_TRUE(tables.bBuild());
  const struct Row {
    const char* why;
    size_t failingSize;
  } rows[] = {
      {"no block of nodes", CRecordBlockPool::kRecordsPerBlock * sizeof(CNod)},
      {"no block of leaves", CRecordBlockPool::kRecordsPerBlock * sizeof(CLeaf)},
  };
  for (const Row& row : rows) {
    gnFailingSize = row.failingSize;
    ParseRun run(tables, KW_START_DYNAMIC, u"x = 1\r\ny = x + 2\r\n");
    gnFailingSize = 0;
    ASSERT_TRUE(run.scanner.pools.bExhausted()) << row.why;
    EXPECT_EQ(run.result, kParseAbandoned) << row.why;
    EXPECT_EQ(run.scanner.errorFlag, 1) << row.why;
  }
  // With memory the same text parses.
  ParseRun run(tables, KW_START_DYNAMIC, u"x = 1\r\ny = x + 2\r\n");
  EXPECT_FALSE(run.scanner.pools.bExhausted());
  EXPECT_EQ(run.result, kParseAccepted);
  EXPECT_EQ(run.scanner.errorFlag, 0);
}

}  // namespace
