// The record numbers the context's operations take: 0 (the current
// record) and positive numbers pass as they are; a negative one is
// refused with 72304.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "database/context/ContextOptions.h"
#include "database/foundation/EngineError.h"

namespace {

TEST(RecordNumbers, NegativeNumbersAreRefused) {
  struct SRow {
    int64_t record;
    bool refused;
  };
  const SRow rows[] = {{std::numeric_limits<int64_t>::min(), true},
                       {-1, true},
                       {0, false},
                       {1, false},
                       {std::numeric_limits<int64_t>::max(), false}};
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.record);
    try {
      EXPECT_EQ(CheckRecordNumber(row.record), row.record);
      EXPECT_FALSE(row.refused);
    } catch (const _CXErrorModule7& error) {
      EXPECT_TRUE(row.refused);
      EXPECT_EQ(error.Error().nCode, 72304);
    }
  }
}

}  // namespace
