// Arrays from list literals: shape, assignment with conversion, growth of a
// dimensioned array, and the comparison with a list.
#include "tests/vm/variables/arrays/ArrayTestSupport.h"
#include "vm/variables/arrays/ArrayErrors.h"

using namespace arraytest;

namespace {

TEST(ArrayList, ShapeAndAssignmentOfNestedLists) {
  CLists l;
  CHeldArray array(8);
  // Rows of different lengths: the longest row gives the column count.
  const CStackEntry list = l.List({l.Ints({1, 2, 3}), l.Ints({4, 5})});
  ASSERT_TRUE(array->bAssignList(list, false, true, u"", &array.context, &array.error));
  EXPECT_EQ(Sizes(*array), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(array.Ints(), (std::vector<int32_t>{1, 2, 3, 4, 5, 0}));
}

// A list literal's items are typed values, a stack list's are stack
// entries: both fill an array alike.
TEST(ArrayList, BothListFormsFillAnArrayAlike) {
  CLists l;
  const std::vector<std::u16string> texts{u"alpha", u"beta", u"gamma"};
  const CStackEntry values = l.List({l.Text(u"alpha"), l.Text(u"beta"), l.Text(u"gamma")});
  CStackEntry items[3];
  for (size_t i = 0; i < texts.size(); ++i) {
    CRefString text;
    text.nAssignWideZ(texts[i].c_str());
    items[i].SetString(text);
  }
  CStackEntry slots;
  slots.SetEmpty();
  slots.m_type.SetCode(kSlotList);
  slots.Put(&items[0]);
  slots.Put(uint32_t(3), 4);
  const CStackEntry* lists[] = {&values, &slots};
  for (const CStackEntry* pList : lists) {
    CHeldArray array(16);
    ASSERT_TRUE(array->bAssignList(*pList, false, true, u"", &array.context, &array.error)) << pList->nKind();
    EXPECT_EQ(array.Texts(), texts) << pList->nKind();
  }
  for (CStackEntry& item : items) item.Clear(nullptr);
}

TEST(ArrayList, RaggedEmptyAndDeepListsAreRefused) {
  CLists l;
  // A count without its block of typed values.
  CStackEntry noBlock;
  noBlock.SetEmpty();
  noBlock.m_type.SetCode(kTypeValueArray);
  noBlock.Put(uint32_t(2), 4);
  const struct {
    const char* name;
    CStackEntry list;
    uint32_t nError;
  } cases[] = {
      {"ragged", l.List({l.Ints({1}), l.Int(2)}), kErrArrayListShape},
      {"empty", l.List({}), kErrArrayListShape},
      {"empty inner", l.List({l.List({}), l.List({})}), kErrArrayListShape},
      {"no block", noBlock, kErrArrayListShape},
      {"not a list", l.Int(3), kErrArrayListShape},
      {"eleven levels", l.Nested(11), kErrArrayListDepth},
  };
  for (const auto& c : cases) {
    CHeldArray array(8);
    EXPECT_FALSE(array->bAssignList(c.list, false, false, u"", &array.context, &array.error)) << c.name;
    EXPECT_EQ(array.error.nCode, c.nError) << c.name;
    EXPECT_EQ(array->nStamp(), kArrayStampNew) << c.name;
  }
}

TEST(ArrayList, StrictModeChecksDepthLenientModeTakesIt) {
  CLists l;
  CHeldArray strict(8, {2, 2});
  EXPECT_FALSE(strict->bAssignList(l.Ints({1, 2}), false, true, u"", &strict.context, &strict.error));
  EXPECT_EQ(strict.error.nCode, kErrArrayListDepth);
  EXPECT_EQ(Sizes(*strict), (std::vector<int32_t>{2, 2}));

  CHeldArray lenient(8, {2, 2});
  ASSERT_TRUE(lenient->bAssignList(l.Ints({7, 8, 9}), false, false, u"", &lenient.context, &lenient.error));
  EXPECT_EQ(Sizes(*lenient), (std::vector<int32_t>{3}));
  EXPECT_EQ(lenient.Ints(), (std::vector<int32_t>{7, 8, 9}));
}

TEST(ArrayList, DimensionedArrayGrowsOnlyWhereTheListIsLarger) {
  CLists l;
  CHeldArray array(8, {3});
  array.SetInts({1, 2, 3});
  ASSERT_TRUE(array->bAssignList(l.Ints({9}), true, true, u"", &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (std::vector<int32_t>{9, 2, 3}));  // kept
  ASSERT_TRUE(array->bAssignList(l.Ints({5}), false, true, u"", &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (std::vector<int32_t>{5, 0, 0}));  // re-initialised
  ASSERT_TRUE(array->bAssignList(l.Ints({1, 2, 3, 4}), false, true, u"", &array.context, &array.error));
  EXPECT_EQ(array.Ints(), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST(ArrayList, LeavesAreConvertedToTheElementType) {
  CLists l;
  CHeldArray array(16);
  ASSERT_TRUE(array->bAssignList(l.Ints({12, -3}), false, true, u"", &array.context, &array.error));
  EXPECT_EQ(array.Texts(), (std::vector<std::u16string>{u"12", u"-3"}));
}

TEST(ArrayList, ComparisonNamesTheFirstDifference) {
  CLists l;
  CHeldArray array(8, {2, 2});
  array.SetInts({1, 2, 3, 4});
  const struct {
    const char* name;
    CStackEntry list;
    int32_t nAnswer;
    SListDifference expected;
  } cases[] = {
      {"equal", l.List({l.Ints({1, 2}), l.Ints({3, 4})}), 1, {}},
      {"count", l.Ints({1, 2}), 2, {kMsgListDimensionCount, {1, 2, 0}}},
      {"size", l.List({l.Ints({1, 2, 0}), l.Ints({3, 4, 0})}), 2, {kMsgListDimensionSize, {2, 3, 2}}},
      {"element", l.List({l.Ints({1, 2}), l.Ints({3, 5})}), 2, {kMsgListElement, {4, 0, 0}}},
      {"ragged", l.List({l.Ints({1}), l.Int(1)}), 3, {}},
  };
  for (const auto& c : cases) {
    SListDifference difference;
    EXPECT_EQ(CArray::nCompareWithList(array.get(), c.list, &difference, &array.context, &array.error), c.nAnswer)
        << c.name;
    EXPECT_EQ(difference.nMessage, c.expected.nMessage) << c.name;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(difference.anParameters[i], c.expected.anParameters[i]) << c.name;
  }
  SListDifference difference;
  EXPECT_EQ(CArray::nCompareWithList(nullptr, l.Ints({1}), &difference, &array.context, &array.error), 2);
  EXPECT_EQ(difference.nMessage, kMsgListNullArray);
}

}  // namespace
