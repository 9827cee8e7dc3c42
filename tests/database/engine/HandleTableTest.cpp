// The numbered places of the core: handles handed out from 1, freed slots
// taken again first, growth by 20, and the bound objects let go.
#include <gtest/gtest.h>

#include <memory>

#include "database/engine/core/HandleTable.h"

namespace {

// Adds, removes and looks up objects by handle, then checks the handle numbers, the capacity, the
// use count and who still owns the object. nAdd gives the handle that pFind and Remove take later,
// so the expected numbers depend on the exact order of the calls before them. A fresh table per
// test lets the numbering start at 1.
TEST(HandleTable, HandlesAreReusedAndTheSlotsGrowByTwenty) {
  CHandleTable table;
  EXPECT_EQ(table.pFind(1), nullptr) << "an empty table names nothing";
  for (int32_t expected = 1; expected <= 20; ++expected) EXPECT_EQ(table.nAdd(std::make_shared<CSavedPosition>()), expected);
  EXPECT_EQ(table.nCapacity(), 20u);
  EXPECT_EQ(table.nAdd(std::make_shared<CSavedPosition>()), 21);
  EXPECT_EQ(table.nCapacity(), 40u) << "the 21st addition";
  // The order of the two removals decides the next handles: 3 then 7 leaves 7 to be taken first,
  // then 3. With no freed slot left the next one is 22, following 21.
  table.Remove(3);
  table.Remove(7);
  EXPECT_EQ(table.pFind(3), nullptr);
  EXPECT_EQ(table.nAdd(std::make_shared<CSavedPosition>()), 7) << "the last freed slot first";
  EXPECT_EQ(table.nAdd(std::make_shared<CSavedPosition>()), 3);
  EXPECT_EQ(table.nAdd(std::make_shared<CSavedPosition>()), 22);
  EXPECT_EQ(table.nUsed(), 22u);
}

TEST(HandleTable, BadHandlesNameNothingAndAreIgnoredOnRemoval) {
  CHandleTable table;
  const auto object = std::make_shared<CSavedPosition>();
  ASSERT_EQ(table.nAdd(object), 1);
  for (int32_t handle : {0, -1, 2}) {
    EXPECT_EQ(table.pFind(handle), nullptr) << handle;
    table.Remove(handle);
  }
  EXPECT_EQ(table.pFind(1), object.get());
  table.Remove(1);
  // The second removal meets a slot already empty; counting it again would take the used count
  // below 0.
  table.Remove(1);
  EXPECT_EQ(table.nUsed(), 0u);
  EXPECT_EQ(object.use_count(), 1) << "the table let the object go";
}

TEST(HandleTable, ACopyCountFallsWithEachHandleRemovedNeverBelowZero) {
  CHandleTable table;
  const auto object = std::make_shared<CSavedPosition>();
  const int32_t first = table.nAdd(object);
  const int32_t second = table.nAdd(object);
  // One object under two handles has a copy count of 1. The first removal takes it to 0, and the
  // second must stop there instead of reaching -1.
  object->copyCount = 1;
  table.Remove(first);
  EXPECT_EQ(object->copyCount, 0);
  EXPECT_EQ(table.pFind(second), object.get()) << "the copy stays";
  table.Remove(second);
  EXPECT_EQ(object->copyCount, 0);
}

TEST(HandleTable, TheSelectedObjectsLeaveAndClearEmptiesTheTable) {
  CHandleTable table;
  auto bound = std::make_shared<CSavedPosition>();
  // A made-up address that is compared with null and must not be dereferenced.
  bound->source = reinterpret_cast<CDataSource*>(0x10);
  table.nAdd(bound);
  table.nAdd(std::make_shared<CSavedPosition>());
  table.RemoveIf([](const CSavedPosition& saved) { return saved.source != nullptr; });
  EXPECT_EQ(table.pFind(1), nullptr);
  EXPECT_NE(table.pFind(2), nullptr);
  table.Clear();
  EXPECT_EQ(table.nUsed(), 0u);
  EXPECT_EQ(table.nAdd(std::make_shared<CSavedPosition>()), 1);
}

}  // namespace
