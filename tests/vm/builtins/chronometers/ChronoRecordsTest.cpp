/*
 * Tests the chronometer table and the elapsed time calculation on their own, with a clock the test
 * sets by hand.
 */
#include <gtest/gtest.h>

#include "vm/builtins/chronometers/Chronometers.h"

namespace {

uint64_t gNow = 0;
uint64_t TestClock() noexcept { return gNow; }

TEST(ChronoRecordsTest, RecordsAreFoundByNumberAndMadeOnlyWhenAsked) {
  std::vector<SChronometerRecord> table;
  EXPECT_EQ(pChronoRecord(table, 3, false), nullptr);
  EXPECT_TRUE(table.empty());
  SChronometerRecord* made = pChronoRecord(table, -3, true);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(int32_t(made->number), -3);
  EXPECT_EQ(made->state, 0u);
  // Adding a record may move the vector's storage, so made is not used again; the next line
  // compares with the table's current first record.
  pChronoRecord(table, 5, true);
  EXPECT_EQ(pChronoRecord(table, -3, true), &table[0]) << "found, not made again";
  EXPECT_EQ(table.size(), 2u);
}

TEST(ChronoRecordsTest, ElapsedTimeCountsFromTheStartAndNeverBelowZero) {
  SetChronometerClock(TestClock);
  SChronometerRecord record;
  record.start = 1000;
  struct Case {
    uint64_t now;
    uint64_t expected;
  } cases[] = {{1000, 0}, {1250, 250}, {999, 0}, {uint64_t(1000) + UINT32_MAX + 5, uint64_t(UINT32_MAX) + 5}};
  // The last case exceeds 32 bits, so a difference cut to that size would give 4.
  for (const Case& c : cases) {
    gNow = c.now;
    EXPECT_EQ(nChronoElapsedMs(record), c.expected) << c.now;
  }
  SetChronometerClock(nullptr);
}

}  // namespace
