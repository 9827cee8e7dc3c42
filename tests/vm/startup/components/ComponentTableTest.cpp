/*
 * Checks the component table from two sides: lookups through pFindComponentRow against expected
 * results, then a direct walk over the row array to test its order and its naming rule.
 */
#include <gtest/gtest.h>

#include <string>

#include "vm/startup/components/ComponentTable.h"

namespace {

struct RowCase {
  int32_t number;
  int32_t platform;
  // Decides one pair of cases below: number 1 under platform 30 gives no row with 0 and its row
  // with 1.
  uintptr_t vmFlags;
  const char16_t* file;  // null: no row
  uint32_t flags;
};

TEST(ComponentTable, FindsRowsByNumberUnderThePlatformCode) {
  const RowCase cases[] = {
      {0, 6, 0, u"kp200vm.dll", kComponentHasElements},
      {1, 6, 0, u"kp200obj.dll", kComponentHasElements | kComponentNeedsUserInterface},
      {1, 30, 0, nullptr, 0},  // needs a user interface
      {1, 30, 1, u"kp200obj.dll", kComponentHasElements | kComponentNeedsUserInterface},
      {1, -1, 0, u"kp200obj.dll", kComponentHasElements | kComponentNeedsUserInterface},
      {2, 6, 0, u"kv200zrm", kComponentUnavailable},  // found; loading it fails
      {4, 30, 0, u"kp200xml.dll", kComponentHasElements},
      {23, 6, 0, nullptr, 0},
      {26, 6, 0, u"kp200cpl.dll", 0},
      {57, 6, 0, u"kp200sqlserver.dll", 0},
      {67, 6, 0, u"kp200sqlserver.dll", 0},
      {76, 6, 0, u"kv200maria", kComponentUnavailable},  // the last row
      {77, 6, 0, nullptr, 0},
      {100, 30, 0, u"kpxaccess.dll", kComponentHasElements},
      {101, 6, 0, u"kpxaccess.dll", 0},
      {-1, 6, 0, nullptr, 0},
  };
  for (const RowCase& c : cases) {
    const gstComponentDefRow* row = pFindComponentRow(c.number, c.platform, c.vmFlags);
    if (!c.file) {
      EXPECT_EQ(row, nullptr) << c.number << " under " << c.platform;
      continue;
    }
    // Stops the test here, since the next checks read through the pointer.
    ASSERT_NE(row, nullptr) << c.number << " under " << c.platform;
    // The string object makes this compare characters, not addresses.
    EXPECT_EQ(std::u16string(row->fileName), c.file) << c.number;
    EXPECT_EQ(row->flags, c.flags) << c.number;
    EXPECT_EQ(row->componentNumber, c.number);
  }
}

TEST(ComponentTable, HoldsEveryRowOnceWithNamesByAvailability) {
  ASSERT_EQ(gnComponentDefCount, 67u);
  EXPECT_EQ(gnComponentDefExtraCount, 2u);
  // Numbers 0 to 76 less these ten make the 67 rows. Platform -1 finds row 1 without any flag, so
  // a null here points to an absent row, not a platform refusal.
  for (int32_t missing : {23, 24, 31, 36, 43, 45, 51, 66, 71, 72}) EXPECT_EQ(pFindComponentRow(missing, -1, 0), nullptr);
  for (uint32_t i = 0; i < gnComponentDefCount; ++i) {
    const gstComponentDefRow& row = gstComponentDef[i];
    const std::u16string name = row.fileName;
    // The length test comes first because size() - 4 would wrap for a shorter name.
    const bool isDll = name.size() > 4 && name.substr(name.size() - 4) == u".dll";
    EXPECT_EQ(isDll, !(row.flags & kComponentUnavailable)) << i;
    // Row 0 has no predecessor; the strict comparison also rules out duplicate numbers.
    if (i) {
      EXPECT_LT(gstComponentDef[i - 1].componentNumber, row.componentNumber) << "rows in number order";
    }
  }
}

}  // namespace
