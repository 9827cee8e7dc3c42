// Arrays of structures sorted by the members a text names, through the
// array functions and the member parse installed at library start.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayErrors.h"
#include "vm/variables/arrays/ArrayInterfaces.h"

using arraytest::CHeldArray;

namespace {

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

class ArrayMemberSort : public ::testing::Test {
 protected:
  void TearDown() override {
    m_type.Release();
    m_pPair->Clear();
    m_pPair->Release();
  }
  void Fill(CHeldArray& array, const Pairs& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      uint8_t* pRow = array->pData() + i * array->nElementSize();
      std::memcpy(pRow, &rows[i].first, 4);
      std::memcpy(pRow + 4, &rows[i].second, 4);
    }
  }
  Pairs Rows(const CHeldArray& array) {
    Pairs rows(array->nCount());
    for (size_t i = 0; i < rows.size(); ++i) {
      const uint8_t* pRow = array->pData() + i * array->nElementSize();
      std::memcpy(&rows[i].first, pRow, 4);
      std::memcpy(&rows[i].second, pRow + 4, 4);
    }
    return rows;
  }
  // Sorts by the member text; the answer of the array function.
  uint32_t nSort(CHeldArray& array, const char16_t* pszMembers) {
    IArrayFunctions* pFunctions = nullptr;
    EXPECT_EQ(nBindArrayFunctions(array.get(), &pFunctions, &array.error), 1);
    SSortRequest request;
    request.pszText = pszMembers;
    const uint32_t nAnswer = pFunctions->nSortByMembers(request, &array.context, &array.error);
    pFunctions->Release();
    return nAnswer;
  }

  CMemberScope* m_pPair = arraytest::NewPairStructure();
  CValueType m_type = arraytest::StructureType(m_pPair);
};

TEST_F(ArrayMemberSort, RowsFollowTheNamedMembersAndTheSortIsRemembered) {
  const Pairs rows = {{2, 1}, {1, 5}, {2, 0}, {1, 3}};
  struct {
    const char16_t* pszMembers;
    Pairs expected;
  } cases[] = {
      {u"a;b", {{1, 3}, {1, 5}, {2, 0}, {2, 1}}},
      {u"-A;;-b", {{2, 1}, {2, 0}, {1, 5}, {1, 3}}},
      {u"b", {{2, 0}, {2, 1}, {1, 3}, {1, 5}}},
  };
  for (const auto& c : cases) {
    CHeldArray array(m_type, {4});
    Fill(array, rows);
    ASSERT_EQ(nSort(array, c.pszMembers), kCollectionDone) << array.error.nCode;
    EXPECT_EQ(Rows(array), c.expected);
    EXPECT_FALSE(array->SortCriteria().empty());
  }
}

TEST_F(ArrayMemberSort, RefusalsLeaveTheRowsAsTheyWere) {
  struct {
    std::vector<int32_t> sizes;
    const char16_t* pszMembers;
    uint32_t nError;
  } cases[] = {
      {{2, 2}, u"a", kErrArrayNeedsOneDimension},
      {{4}, u"a;missing", kErrArrayMemberPath},
  };
  for (const auto& c : cases) {
    CHeldArray array(m_type, c.sizes);
    Fill(array, {{3, 0}, {1, 0}, {2, 0}, {0, 0}});
    EXPECT_EQ(nSort(array, c.pszMembers), kCollectionFailed);
    EXPECT_EQ(array.error.nCode, c.nError);
    EXPECT_EQ(Rows(array), (Pairs{{3, 0}, {1, 0}, {2, 0}, {0, 0}}));
  }
  CHeldArray ints(8, {2});
  EXPECT_EQ(nSort(ints, u"a"), kCollectionFailed) << "plain values have no members";
}

}  // namespace
