/*
 * Checks that appending a row to an array returns the address of a fresh last row, and that the
 * storage behind it grows by a fixed policy. Each test keeps its array in a CHeldArray, whose
 * context and error are handed to the array's calls. Values are written through the returned
 * address and the whole content is then compared with a list of expected values. Arrays that are
 * freed or have no dimensions must answer with null and an error code.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayErrors.h"

using arraytest::CHeldArray;
using arraytest::Sizes;

namespace {

using Ints = std::vector<int32_t>;

// Copies four bytes into the returned row, so the array must hold 32-bit integers. A failed ASSERT
// leaves this helper, not the calling test.
void Append(CHeldArray& array, int32_t nValue) {
  uint8_t* p = array->pAppendRow(&array.context, &array.error);
  ASSERT_NE(p, nullptr);
  std::memcpy(p, &nValue, sizeof nValue);
}

TEST(ArrayAppend, CapacityFollowsTheGrowthPolicyAtEveryStep) {
  CHeldArray array(8, {0});
  uint32_t nCapacity = array->nCapacity();
  EXPECT_EQ(nCapacity, 10u);
  uint32_t nSteps = 0;
  Ints expected;
  // Appends, then rows inserted at the front (a step off the appends' own
  // sequence) and deleted, then appends again.
  for (int32_t nPhase = 0; nPhase < 3; ++nPhase) {
    if (nPhase == 1) {
      ASSERT_NE(array->pInsertRows(0, 7, &array.context, &array.error), nullptr);
      expected.insert(expected.begin(), 7, 0);
      ASSERT_TRUE(array->bDeleteRow(3, &array.context, &array.error));
      expected.erase(expected.begin() + 3);
      // Insertion and deletion are not held to the growth formula; the capacity they leave is the
      // new starting point.
      nCapacity = array->nCapacity();
      ASSERT_GE(nCapacity, array->nCount());
    }
    for (int32_t i = 0; i < 3000; ++i) {
      const uint32_t nCount = array->nCount();
      Append(array, i);
      expected.push_back(i);
      // nCount was read before the append, so equality means the append met a full array. From 10
      // the capacity goes to max(20, 12) = 20; from 100 it goes to max(110, 111) = 111, where the
      // factor overtakes the fixed step.
      if (nCount == nCapacity) {
        // Grown from a full array: to 1.1 times the new count, by at least 10.
        EXPECT_EQ(array->nCapacity(), std::max(nCount + 10, (nCount + 1) * 11 / 10)) << nCount;
        nCapacity = array->nCapacity();
        ++nSteps;
      }
      ASSERT_EQ(array->nCapacity(), nCapacity) << i;
    }
  }
  EXPECT_GT(nSteps, 40u);
  EXPECT_EQ(array.Ints(), expected);
}

// Every change of shape or storage is followed by appends that land on a
// fresh zero row at the end (the sanitizers catch writes past the block).
TEST(ArrayAppend, AppendsAfterShapeChangesLandOnAFreshRow) {
  struct SCase {
    const char* pszName;
    std::vector<int32_t> sizes;
    std::function<void(CHeldArray&)> change;
    Ints expected;
  };
  const SCase cases[] = {
      {"rows deleted", {0}, [](CHeldArray& a) {
         // Twelve rows pass the first capacity of 10; deleting the front row eleven times leaves
         // just the 12.
         for (int32_t i = 1; i <= 12; ++i) Append(a, i);
         for (int32_t i = 0; i < 11; ++i) ASSERT_TRUE(a->bDeleteRow(0, &a.context, &a.error));
       }, {12, 0, 7}},
      {"redimensioned", {3}, [](CHeldArray& a) {
         a.SetInts({1, 2, 3});
         const int32_t n = 30;
         ASSERT_TRUE(a->bRedimension(1, &n, &a.context, &a.error));
         for (int32_t i = 1; i <= 27; ++i) ASSERT_TRUE(a->bDeleteRow(3, &a.context, &a.error));
       }, {1, 2, 3, 0, 7}},
      {"rows of two columns", {1, 2}, [](CHeldArray& a) { a.SetInts({1, 2}); }, {1, 2, 0, 0, 7, 0}},
      {"emptied keeping columns", {2, 2}, [](CHeldArray& a) {
         a.SetInts({1, 2, 3, 4});
         ASSERT_TRUE(a->bDeleteAll(true, &a.context, &a.error));
       }, {0, 0, 7, 0}},
      {"copied from a range", {0}, [](CHeldArray& a) {
         CHeldArray source(8, {4});
         source.SetInts({5, 6, 7, 8});
         ASSERT_TRUE(a->bCopyRange(*source, 1, 2, u"", &a.context, &a.error));
       }, {6, 7, 0, 7}},
  };
  for (const SCase& c : cases) {
    CHeldArray array(8, c.sizes);
    c.change(array);
    ASSERT_NE(array->pAppendRow(&array.context, &array.error), nullptr) << c.pszName;
    int32_t nSeven = 7;
    // The append above wrote nothing, so its zeros in the expected list prove the row was cleared.
    // This one sets the first column of the next row.
    std::memcpy(array->pAppendRow(&array.context, &array.error), &nSeven, sizeof nSeven);
    EXPECT_EQ(array.Ints(), c.expected) << c.pszName;
    EXPECT_GE(array->nCapacity(), array->nCount()) << c.pszName;
  }
}

TEST(ArrayAppend, RefusesArraysWithoutUsableStorage) {
  CHeldArray freed(8, {2});
  freed->FreeElements(&freed.context);
  EXPECT_EQ(freed->pAppendRow(&freed.context, &freed.error), nullptr);
  EXPECT_EQ(freed.error.nCode, kErrArrayFreed);

  // Without a size list the array has no dimension at all, unlike {0}, which has one with no rows
  // and accepts appends.
  CHeldArray fresh(8);
  EXPECT_EQ(fresh->pAppendRow(&fresh.context, &fresh.error), nullptr);
  EXPECT_EQ(fresh.error.nCode, kErrArrayNotDimensioned);
}

TEST(ArrayAppend, ElementsThatNeedSettingUpAreInitialised) {
  CHeldArray array(16, {0});
  for (int32_t i = 0; i < 25; ++i) ASSERT_NE(array->pAppendRow(&array.context, &array.error), nullptr);
  const std::vector<std::u16string> texts = array.Texts();
  ASSERT_EQ(texts.size(), 25u);
  for (const std::u16string& text : texts) EXPECT_EQ(text, u"");
}

}  // namespace
