/*
 * Tests the sorts and searches of Sorting.h through their interfaces, with an array of integers
 * behind them. Results are compared with the standard library's sorts or with indexes worked out
 * by hand. Counting comparisons lets the tests make a chosen one fail and check how many a search
 * needed.
 */
#include "common/sorting/Sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// An array of keys behind the interfaces; it counts comparisons and can be
// told to fail.
struct CKeys final : ISortable, ISearchable {
    std::vector<int> keys;
    // The value searched for; the sorts do not use it.
    int key = 0;
    int compares = 0;
    // Never matches at -1, because compares only counts up from 0.
    int failAt = -1;

    // Counts every comparison and fails exactly one: with failAt 40 the 40th fails and the 41st
    // would succeed again. An algorithm must therefore stop by itself at the failure.
    bool bFail() { return ++compares == failAt; }
    int32_t nCount() override { return static_cast<int32_t>(keys.size()); }
    int32_t nCount(int32_t) override { return nCount(); }
    bool bCompare(int32_t i, int32_t j, int32_t& result) override
    {
        // Gives -1, 0 or 1 without the overflow a subtraction could cause: keys 3 and 5 give 0 - 1
        // = -1.
        result = (keys[i] > keys[j]) - (keys[i] < keys[j]);
        return !bFail();
    }
    bool bSwap(int32_t i, int32_t j) override
    {
        std::swap(keys[i], keys[j]);
        return true;
    }
    // Shares bCompare, so these comparisons are counted and can fail in the same way.
    bool bCompareValues(int32_t a, int32_t b, int32_t& result) override { return bCompare(a, b, result); }
    bool bCompareKey(int32_t i, int32_t& result) override
    {
        // The sign is that of the key against the element: key 4 against 7 gives -1, so the key
        // belongs before it.
        result = (key > keys[i]) - (key < keys[i]);
        return !bFail();
    }
};

std::vector<int> Random(size_t n, int range, uint32_t seed)
{
    // A fixed seed gives the same keys on each run, so a failure can be repeated.
    std::mt19937 random(seed);
    std::vector<int> keys(n);
    for (int& k : keys)
        k = static_cast<int>(random() % range);
    return keys;
}

TEST(Sorting, QuickSortSorts)
{
    // Covers empty, single, all-equal and reversed arrays, then 1000 keys with only 10 values,
    // where duplicates abound, and 5000 widely spread ones.
    std::vector<std::vector<int>> inputs = {{}, {1}, {2, 1}, std::vector<int>(9, 5), {9, 8, 7, 6, 5, 4, 3, 2, 1},
                                            Random(1000, 10, 1), Random(5000, 100000, 2)};
    // An array already in order is a classic bad case for a quick sort.
    std::vector<int> sortedLong(3000);
    for (int i = 0; i < 3000; ++i)
        sortedLong[i] = i;
    inputs.push_back(sortedLong);
    for (const auto& input : inputs) {
        CKeys c;
        c.keys = input;
        ASSERT_TRUE(bQuickSort(c));
        std::vector<int> expected = input;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(c.keys, expected);
    }
}

TEST(Sorting, IndexSortKeepsEqualElementsInOrder)
{
    CKeys c;
    // With 500 keys and 4 values, some value occurs at least 125 times, so the order of equal
    // elements is really tested.
    c.keys = Random(500, 4, 3);
    std::vector<int> original = c.keys;
    std::vector<int32_t> index;
    ASSERT_TRUE(bIndexSort(c, index));
    EXPECT_EQ(c.keys, original) << "elements stay in place";
    std::vector<int32_t> expected(500);
    for (int i = 0; i < 500; ++i)
        expected[i] = i;
    // Sorts positions, not keys: for keys {2, 1, 2} the result is {1, 0, 2}, with the two equal
    // keys in their first order.
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return original[a] < original[b]; });
    EXPECT_EQ(index, expected);
}

TEST(Sorting, FailuresStopTheSort)
{
    CKeys c;
    c.keys = Random(100, 50, 4);
    // Ordering 100 keys takes at least 99 comparisons, so the 40th is sure to be reached.
    c.failAt = 40;
    EXPECT_FALSE(bQuickSort(c));
    struct Unavailable final : ISortable {
        // Every other method succeeds, so only the negative count can make the sort return false.
        int32_t nCount() override { return -1; }
        bool bCompare(int32_t, int32_t, int32_t&) override { return true; }
        bool bSwap(int32_t, int32_t) override { return true; }
        bool bCompareValues(int32_t, int32_t, int32_t&) override { return true; }
    } unavailable;
    EXPECT_FALSE(bQuickSort(unavailable));
}

TEST(Sorting, BinarySearch)
{
    CKeys c;
    c.keys = {1, 3, 5, 7, 9, 11};
    int32_t index;
    for (int i = 0; i < 6; ++i) {
        c.key = c.keys[i];
        EXPECT_EQ(nBinarySearch(c, index, false), kSearchDone);
        EXPECT_EQ(index, i);
    }
    // One value below all keys, one in a gap and one above. A missing key is a completed search
    // with index -1, not a failure.
    for (int missing : {0, 4, 12}) {
        c.key = missing;
        EXPECT_EQ(nBinarySearch(c, index, false), kSearchDone);
        EXPECT_EQ(index, -1);
    }
    c.keys = {9, 1, 5};
    // With true as the last argument the search must notice that 9 stands before 1.
    EXPECT_EQ(nBinarySearch(c, index, true), kSearchOutOfOrder);
    c.keys = {1, 2, 3};
    // The counter still holds the earlier comparisons, so this makes the very next one fail.
    c.failAt = c.compares + 1;
    EXPECT_EQ(nBinarySearch(c, index, false), kSearchFailed);

    CKeys empty;
    EXPECT_EQ(nBinarySearch(empty, index, true), kSearchDone);
    EXPECT_EQ(index, -1);
    // An empty array must be settled without a single comparison, even with the order check on.
    EXPECT_EQ(empty.compares, 0);
}

TEST(Sorting, LinearSearch)
{
    CKeys c;
    c.keys = {4, 2, 4, 8};
    c.key = 4;
    int32_t index;
    // Forward from index 1 skips the 2 and finds the 4 at index 2; backward from the same place
    // finds the one at index 0.
    ASSERT_TRUE(bLinearSearch(c, index, 1, true));
    EXPECT_EQ(index, 2);
    ASSERT_TRUE(bLinearSearch(c, index, 1, false));
    EXPECT_EQ(index, 0);
    c.key = 8;
    c.compares = 0;
    ASSERT_TRUE(bLinearSearch(c, index, 0, false));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(c.compares, 1) << "backwards from 0 tests only element 0";
    c.failAt = c.compares + 1;
    EXPECT_FALSE(bLinearSearch(c, index, 0, true));
}

} // namespace
