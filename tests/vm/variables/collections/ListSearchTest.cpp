/*
 * Checks how criteria texts and search values are taken apart, then searches and sorts the
 * fixture's list by them through CListAdapter. ParseCriteria turns a text such as "-V;" into names
 * with directions, and bSplitSearchValues separates the values from an optional start position.
 * The adapter tests pass the same kinds of input to nSeek, nSortByMembers and nSortWithProcedure.
 * Seek makes a new adapter for every call, so no position is remembered from one search to the
 * next.
 */
#include <gtest/gtest.h>

#include "common/strings/CRefString.h"
#include "tests/vm/variables/collections/CollectionFixtures.h"
#include "vm/variables/collections/CollectionSearch.h"
#include "vm/variables/collections/ListAdapter.h"

using namespace collectiontest;

namespace {

// Empty parts are dropped, not reported: "Name;;-Age;" splits into four parts and yields two
// criteria. A leading minus means descending; a plus or no sign means ascending.
TEST(Criteria, SeparatorsAndDirectionsAreParsed) {
  struct {
    const char16_t* text;
    std::vector<std::pair<std::u16string, bool>> expected;
  } cases[] = {
      {u"Name;;-Age;", {{u"Name", true}, {u"Age", false}}},
      {u"+A;-B;C", {{u"A", true}, {u"B", false}, {u"C", true}}},
      {u";;", {}},
      {u"", {}},
  };
  for (const auto& c : cases) {
    std::vector<SCriterion> out;
    ASSERT_TRUE(ParseCriteria(c.text, &out));
    ASSERT_EQ(out.size(), c.expected.size()) << std::string(c.text, c.text + std::u16string_view(c.text).size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_EQ(out[i].name, c.expected[i].first);
      EXPECT_EQ(out[i].bAscending, c.expected[i].second);
    }
  }
}

// Exactly as many values as criteria, or one more, are accepted. With two criteria and three
// values the extra 3 becomes start 2, since the result counts from 0; without an extra value the
// start is -1.
TEST(Criteria, SearchValueCountAndStartPosition) {
  CStackEntry values[4];
  for (auto& v : values) v.SetInt32(3);
  CRefString text;
  text.nAssignWideZ(u"x");
  values[3].SetString(text);
  struct {
    size_t criteria;
    uint32_t values;
    bool ok;
    int32_t start;
    uint32_t error;
  } cases[] = {
      {2, 2, true, -1, 0}, {2, 3, true, 2, 0},   // the third value is the 1-based start
      {2, 1, false, -1, 2320}, {1, 3, false, -1, 2320},
  };
  for (const auto& c : cases) {
    CXError error;
    // 99 is no valid outcome here, so finding -1 afterwards proves that the function writes the
    // start even when it fails.
    int32_t start = 99;
    EXPECT_EQ(bSplitSearchValues(c.criteria, values, c.values, &start, nullptr, &error), c.ok);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(error.nCode, c.error);
  }
  CXError error;
  int32_t start = 0;
  // Shifting the array by one makes the text in values[3] the third value, where the start
  // position is expected.
  EXPECT_FALSE(bSplitSearchValues(2, values + 1, 3, &start, nullptr, &error));  // start is a text
  EXPECT_EQ(error.nCode, 2321u);
  // Entry 3 holds a string, so it is cleared explicitly; the others hold plain integers.
  values[3].Clear(nullptr);
}

class ListSearch : public ListMember {
 protected:
  // The caller must release the adapter.
  CListAdapter* Adapter() {
    return CListAdapter::pNew(member, static_cast<IListSource*>(GiveList(instance, member, nullptr, nullptr)),
                              nullptr, nullptr);
  }
  // Seeks with the criteria and values; answers the 1-based position or -1 (or -99 on a failed call).
  int32_t Seek(int32_t mode, const char16_t* criteria, std::initializer_list<int32_t> values, CXError* error,
               uint32_t* answer = nullptr) {
    // nSeek takes one flat array: the mode, the criteria text, then the values with an optional
    // start at the end.
    std::vector<CStackEntry> args(2 + values.size());
    args[0].SetInt32(mode);
    CRefString text;
    text.nAssignWideZ(criteria);
    args[1].SetString(text);
    size_t i = 2;
    for (int32_t v : values) args[i++].SetInt32(v);
    CListAdapter* adapter = Adapter();
    CStackEntry result;
    // Preset so that a call that reports success without writing a position is seen as -99 and not
    // mistaken for a result.
    result.SetInt32(-99);
    const uint32_t r = adapter->nSeek(args.data(), uint32_t(args.size()), &result, nullptr, error);
    adapter->Release();
    args[1].Clear(nullptr);
    // The -99 returned covers several outcomes; a test that must tell failed from not supported
    // reads the code here.
    if (answer) *answer = r;
    return r == kCollectionDone ? result.Get<int32_t>() : -99;
  }
};

// The two equal values 20 show the direction: forward from the start finds position 2, backward
// from the end finds 3. Modes 3 and 4 are given a start, as the new adapter remembers none.
TEST_F(ListSearch, ModesFindForwardBackwardAndByHalving) {
  Fill({10, 20, 20, 30});
  CTestHost host(item);
  struct {
    int32_t mode;
    std::initializer_list<int32_t> values;
    int32_t found;
  } cases[] = {
      {2, {20}, 2}, {2, {20, 3}, 3},  // forward, then from the 1-based start 3
      {5, {20}, 3}, {5, {20, 2}, 2},  // backward from the last, then from 2
      {3, {30, 1}, 4}, {4, {10, 4}, 1},
      {1, {30}, 4}, {6, {10}, 1},   {2, {25}, -1},
  };
  for (const auto& c : cases) {
    CXError error;
    EXPECT_EQ(Seek(c.mode, u"V", c.values, &error), c.found) << c.mode << " " << *c.values.begin();
  }
}

TEST_F(ListSearch, FailuresAreReported) {
  Fill({30, 10, 20});
  CTestHost host(item);
  CXError error;
  EXPECT_EQ(Seek(1, u"V", {10}, &error), -99);
  EXPECT_EQ(error.nCode, 2327u) << "unsorted elements";
  CXError error6;
  // The list is still unsorted 30, 10, 20. Halving looks at the middle one of three first, which
  // is the 10 at position 2, so it is found despite the order.
  EXPECT_EQ(Seek(6, u"V", {10}, &error6), 2) << "mode 6 searches without the check";
  CXError error3;
  EXPECT_EQ(Seek(3, u"V", {10}, &error3), -99);
  EXPECT_EQ(error3.nCode, 3305u) << "next without a remembered position";
  CXError error18;
  EXPECT_EQ(Seek(2, u"Tags", {1}, &error18), -99);
  EXPECT_EQ(error18.nCode, 2318u);
  CXError errorMode;
  uint32_t answer = 0;
  EXPECT_EQ(Seek(9, u"V", {10}, &errorMode, &answer), -99);
  EXPECT_EQ(answer, kCollectionFailed);
}

// There is no last element to start from, yet the answer is the ordinary -1 and not a failed call.
TEST_F(ListSearch, EmptyMemberIsNotFoundBackward) {
  CTestHost host(item);
  CXError error;
  EXPECT_EQ(Seek(5, u"V", {10}, &error), -1);
}

TEST_F(ListSearch, NonInstanceElementsCannotBeSearched) {
  CTestHost host(item);
  member.m_elementType = CValueType(8, 0);
  uint32_t answer = 0;
  // The position is ignored and no error object is passed: only the answer code matters, and it
  // must differ from a plain failure.
  Seek(2, u"V", {1}, nullptr, &answer);
  EXPECT_EQ(answer, kCollectionNotSupported);
}

TEST_F(ListSearch, SortByCriteriaInBothDirections) {
  CTestHost host(item);
  struct {
    const char16_t* criteria;
    std::vector<int32_t> expected;
  } cases[] = {
      {u"V", {1, 2, 3, 5, 7, 8, 9, 11, 40}},
      {u"-V;", {40, 11, 9, 8, 7, 5, 3, 2, 1}},
  };
  for (const auto& c : cases) {
    // The previous case leaves a sorted list, so it is refilled in mixed order; otherwise a sort
    // that did nothing could pass the first row again.
    list.nDeleteAll(nullptr, nullptr);
    Fill({9, 3, 40, 1, 8, 2, 11, 7, 5});
    CListAdapter* adapter = Adapter();
    SSortRequest request;
    request.pszText = c.criteria;
    EXPECT_EQ(adapter->nSortByMembers(request, nullptr, nullptr), kCollectionDone);
    adapter->Release();
    EXPECT_EQ(Values(), c.expected);
  }
  CListAdapter* adapter = Adapter();
  SSortRequest request;
  request.pszText = u"Tags";
  CXError error;
  EXPECT_EQ(adapter->nSortByMembers(request, nullptr, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, 2318u);
  adapter->Release();
}

TEST_F(ListSearch, SortWithProcedure) {
  CTestHost host(item);
  Fill({4, 1, 3, 2});
  CListAdapter* adapter = Adapter();
  SSortRequest request;
  request.pszText = u"ByValueDown";
  // The plus sign turns the lambda into a plain function pointer, which the cast needs. A negative
  // answer puts the first argument earlier: for 4 and 1 it is 1 - 4 = -3, so the 4 comes first.
  request.pProcedure = reinterpret_cast<void*>(+[](int32_t a, int32_t b) { return b - a; });
  EXPECT_EQ(adapter->nSortWithProcedure(request, nullptr, nullptr), kCollectionDone);
  EXPECT_EQ(Values(), (std::vector<int32_t>{4, 3, 2, 1}));
  request.pProcedure = nullptr;  // answers a text
  CXError error;
  EXPECT_EQ(adapter->nSortWithProcedure(request, nullptr, &error), kCollectionFailed);
  EXPECT_EQ(error.nCode, 2319u);
  adapter->Release();
}

}  // namespace
