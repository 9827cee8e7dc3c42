// The name map of a context: sizes at creation and growth, case-blind
// lookup along a bucket chain, taking entries back and walking them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "vm/native/context/NameMap.h"

namespace {

SNameValue Value(uintptr_t n) { return SNameValue{{n, n + 1, n + 2}}; }

TEST(NameMap, EmptyMapSizesAndPoolGrowth) {
  CNameMap map;
  EXPECT_EQ(map.nBucketCount(), 17u);
  EXPECT_EQ(map.nPoolSize(), 8u);
  for (uintptr_t i = 0; i < 8; ++i) ASSERT_TRUE(map.bAdd(std::u16string(1, char16_t(u'a' + i)).c_str(), Value(i)));
  EXPECT_EQ(map.nPoolSize(), 8u);  // the eighth name still fits
  uint32_t nBucket = 99;
  ASSERT_TRUE(map.bAdd(u"ninth", Value(9), &nBucket));
  EXPECT_GT(map.nPoolSize(), 8u);
  EXPECT_LT(nBucket, 17u);
  EXPECT_EQ(map.nCount(), 9u);
  // Every name is still found after the pool moved.
  for (uintptr_t i = 0; i < 8; ++i) {
    uint32_t nPosition = CNameMap::kStart;
    SNameValue found;
    EXPECT_TRUE(map.bFindNext(&nPosition, std::u16string(1, char16_t(u'A' + i)).c_str(), &found)) << i;
    EXPECT_EQ(found, Value(i));
  }
}

TEST(NameMap, FindNextWalksEveryMatchWithoutRegardToCase) {
  CNameMap map;
  ASSERT_TRUE(map.bAdd(u"Total", Value(1)));
  ASSERT_TRUE(map.bAdd(u"other", Value(2)));
  ASSERT_TRUE(map.bAdd(u"TOTAL", Value(3)));
  struct SCase {
    const char16_t* pszName;
    int nMatches;
  } cases[] = {{u"total", 2}, {u"ToTaL", 2}, {u"OTHER", 1}, {u"tota", 0}, {u"totals", 0}, {u"", 0}};
  for (const SCase& c : cases) {
    uint32_t nPosition = CNameMap::kStart;
    SNameValue found;
    int n = 0;
    while (map.bFindNext(&nPosition, c.pszName, &found)) ++n;
    EXPECT_EQ(n, c.nMatches) << &c - cases;
  }
  // The newest duplicate heads its chain.
  uint32_t nPosition = CNameMap::kStart;
  SNameValue found;
  ASSERT_TRUE(map.bFindNext(&nPosition, u"total", &found));
  EXPECT_EQ(found, Value(3));
}

TEST(NameMap, TakeNextEmptiesTheMapAndFreesItsEntries) {
  for (int nNames : {0, 1, 20}) {
    CNameMap map;
    for (int i = 0; i < nNames; ++i) ASSERT_TRUE(map.bAdd((u"n" + std::u16string(1, char16_t(u'A' + i))).c_str(), Value(i)));
    const uint32_t nPool = map.nPoolSize();
    uint32_t nPosition = CNameMap::kStart;
    SNameValue taken;
    std::map<uintptr_t, int> seen;
    while (map.bTakeNext(&nPosition, &taken)) ++seen[taken.anWords[0]];
    EXPECT_EQ(int(seen.size()), nNames);
    EXPECT_EQ(map.nCount(), 0u);
    uint32_t nFind = CNameMap::kStart;
    EXPECT_FALSE(map.bFindNext(&nFind, u"nA", &taken));  // unlinked from its chain
    // The freed entries serve again without growing the pool.
    for (int i = 0; i < nNames; ++i) ASSERT_TRUE(map.bAdd(u"again", Value(i)));
    EXPECT_EQ(map.nPoolSize(), nPool) << nNames;
  }
}

TEST(NameMap, RehashKeepsEveryEntryAndTheIteratorSkipsEmptyOnes) {
  CNameMap map;
  for (uintptr_t i = 0; i < 5; ++i) ASSERT_TRUE(map.bAdd((u"k" + std::u16string(1, char16_t(u'0' + i))).c_str(), Value(i)));
  uint32_t nPosition = CNameMap::kStart;
  SNameValue taken;
  ASSERT_TRUE(map.bTakeNext(&nPosition, &taken));  // leaves an empty entry first in the pool
  map.Rehash();
  int nWalked = 0;
  HashMapEntryIterator walk(map);
  const char16_t* pszName = nullptr;
  SNameValue value;
  while (walk.bNext(&pszName, &value)) {
    ++nWalked;
    uint32_t nFind = CNameMap::kStart;
    SNameValue found;
    EXPECT_TRUE(map.bFindNext(&nFind, pszName, &found));
    EXPECT_EQ(found, value);
  }
  EXPECT_EQ(nWalked, 4);
  const CNameMap empty;
  HashMapEntryIterator none(empty);
  EXPECT_FALSE(none.bNext(&pszName, &value));
}

}  // namespace
