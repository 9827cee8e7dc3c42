// The library's process-wide state in this process's copy: the engine kept
// from the first hand-over, the random table and its generator.
#include <gtest/gtest.h>

#include <algorithm>

#include "sql/library/SqlLibrary.h"
#include "sql/library/SqlServiceObjects.h"

namespace {

// Checks the engine pointer and the random generator that the library keeps for the whole process.
// Service objects only pass the engine on: the first hand-over is stored and outlives the objects,
// and later ones are ignored. Nothing here resets it, so the engine test must make the first
// hand-over in its process. The generator tests call bStartLibrary first, because they need a
// filled table.
TEST(SqlLibraryState, OnlyTheFirstEngineHandOverCounts) {
  int first = 0, second = 0;
  auto* manager = static_cast<sql::CSqlManagerObject*>(
      static_cast<sql::CSqlServiceObject*>(sql::pNewServiceObject(sql::kKindSqlManager)));
  ASSERT_NE(manager, nullptr);
  manager->SetEngine(reinterpret_cast<ISqlLibraryEngine*>(&first));
  auto* other = static_cast<sql::CSqlManagerObject*>(
      static_cast<sql::CSqlServiceObject*>(sql::pNewServiceObject(sql::kKindSqlManager)));
  other->SetEngine(reinterpret_cast<ISqlLibraryEngine*>(&second));
  EXPECT_EQ(sql::Engine(), reinterpret_cast<ISqlLibraryEngine*>(&first));
  manager->Release();
  other->Release();
  EXPECT_EQ(sql::Engine(), reinterpret_cast<ISqlLibraryEngine*>(&first)) << "never released";
}

TEST(SqlLibraryState, TheRandomTableHoldsOddAndEvenWords) {
  ASSERT_TRUE(sql::bStartLibrary(nullptr));
  const uint32_t* table = sql::RandomTable();
  auto odd = [](uint32_t w) { return (w & 1u) != 0; };
  // The lowest bit of a sum depends only on the lowest bits added, so a table of even words alone
  // would never yield an odd one.
  EXPECT_TRUE(std::any_of(table, table + sql::kRandomWords, odd));
  EXPECT_FALSE(std::all_of(table, table + sql::kRandomWords, odd));
}

TEST(SqlLibraryState, TheGeneratorAddsTheTwoLaggedWords) {
  ASSERT_TRUE(sql::bStartLibrary(nullptr));
  // The expected sums come from a copy, since each draw writes into the library's own table.
  uint32_t copy[sql::kRandomWords];
  std::copy(sql::RandomTable(), sql::RandomTable() + sql::kRandomWords, copy);
  // First draw: words 0 and 31, stored at 55; second: words 1 and 32 at 56.
  for (int draw = 0; draw < 2; ++draw) {
    // The 32-bit sum wraps on overflow, as the stored word does.
    const uint32_t sum = copy[draw] + copy[31 + draw];
    copy[55 + draw] = sum;
    // The divisor is 2^32 - 1, so the largest word gives exactly 1.0; the range checked below
    // therefore includes both ends.
    EXPECT_DOUBLE_EQ(sql::dNextRandom(), static_cast<double>(sum) / 4294967295.0);
    EXPECT_EQ(sql::RandomTable()[55 + draw], sum);
  }
  for (int i = 0; i < 100; ++i) {
    const double value = sql::dNextRandom();
    EXPECT_GE(value, 0.0);
    EXPECT_LE(value, 1.0);
  }
}

TEST(SqlLibraryState, Handshake) {
  uint32_t answered = 0;
  EXPECT_TRUE(sql::bIsCompatible(7, 74, &answered));
  EXPECT_EQ(answered, 74u);
}

}  // namespace
