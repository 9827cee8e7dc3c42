/*
 * Checks the helpers that a member name passes through: splitting a file part from an item,
 * reading a tab number, deciding whether a name may be cached, and the small cache of resolved
 * objects. The cache test counts references to follow who holds an object at each step.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/errors/CXError.h"
#include "vm/interpreter/members/NameResolution.h"

namespace {

TEST(NameResolutionTest, FilePartsLongerThanTheirBufferAreRefused) {
  struct SCase {
    size_t nFileLength;
    bool bSplit;
  } const cases[] = {{1, true}, {254, true}, {255, true}, {256, false}, {257, false}};
  for (const SCase& c : cases) {
    const std::u16string name = std::u16string(c.nFileLength, u'F') + u".Item";
    std::u16string file, item;
    CXError error;
    EXPECT_EQ(bSplitFileItem(name, &file, &item, &error), c.bSplit) << c.nFileLength;
    // A name without a point also answers false but sets no error, so a caller needs the error to
    // tell a refused name from one that is no file item.
    EXPECT_EQ(error.nCode, c.bSplit ? 0 : 1059) << c.nFileLength;
    if (c.bSplit) {
      EXPECT_EQ(file.size(), c.nFileLength);
      EXPECT_EQ(item, u"Item");
    }
  }
  // No point: not a file item, and no error.
  std::u16string file, item;
  CXError error;
  EXPECT_FALSE(bSplitFileItem(std::u16string(300, u'F'), &file, &item, &error));
  EXPECT_EQ(error.nCode, 0);
  // The item is what follows the first point.
  EXPECT_TRUE(bSplitFileItem(u"Client.Name.Part", &file, &item, &error));
  EXPECT_EQ(file, u"Client");
  EXPECT_EQ(item, u"Name.Part");
}

TEST(NameResolutionTest, TabNamesGiveTheirNumber) {
  struct SCase {
    const char16_t* pszName;
    // The bare prefix gives 0 and -1 means no tab name. A blank or plus sign before the digits is
    // accepted; a minus sign, trailing letters, a lone plus and a number too large are not.
    int32_t nTab;
  } const cases[] = {
      {u"_Onglet3", 3},  {u"_ONGLET3", 3}, {u"_onglet12", 12}, {u"_Onglet", 0},   {u"_Onglet 4", 4},
      {u"_Onglet+5", 5}, {u"_Onglet3a", -1}, {u"_Onglet-1", -1}, {u"_Onglet+", -1}, {u"_Ongle3", -1},
      {u"Onglet3", -1},  {u"_Onglet99999999999", -1},
  };
  for (const SCase& c : cases)
    EXPECT_EQ(nTabNumberOfName(c.pszName), c.nTab) << testing::PrintToString(std::u16string(c.pszName));
}

TEST(NameResolutionTest, OnlyNamesWithoutPathMarksAreCached) {
  EXPECT_TRUE(bCacheableName(u"Total"));
  for (const char16_t* pszName : {u"Win.Edit", u"a:b", u"Tab[1]"}) EXPECT_FALSE(bCacheableName(pszName));
}

// The count starts at 1 for the test's own reference. Release does not delete, as the objects live
// in a local array that must outlast the cache.
class CCounted final : public IResolvedObject {
 public:
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  int nRefs = 1;
};

TEST(NameResolutionTest, TheCacheKeepsTheTenLastNamesMostRecentFirst) {
  CCounted objects[11];
  {
    CIndirectionCache cache;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(cache.bStore(u"n" + std::u16string(1, char16_t(u'0' + i)), 5, &objects[i]));
    EXPECT_EQ(cache.nCount(), 10u);
    // A hit (without case) moves its entry to the front and gives a reference.
    IResolvedObject* pHit = cache.pFind(u"N0", 5);
    ASSERT_EQ(pHit, &objects[0]);
    // One reference each for the test, the cache and the hit.
    EXPECT_EQ(objects[0].nRefs, 3);
    pHit->Release();
    EXPECT_EQ(cache.pFind(u"n0", 4), nullptr);  // another kind
    // The eleventh name evicts the least recently used one: n1.
    ASSERT_TRUE(cache.bStore(u"n10", 5, &objects[10]));
    EXPECT_EQ(cache.nCount(), 10u);
    EXPECT_EQ(objects[1].nRefs, 1);
    EXPECT_EQ(cache.pFind(u"n1", 5), nullptr);
    IResolvedObject* pKept = cache.pFind(u"n0", 5);
    EXPECT_EQ(pKept, &objects[0]);
    pKept->Release();
  }
  // The cache's destructor has given back its references, so the test's own is left.
  for (const CCounted& object : objects) EXPECT_EQ(object.nRefs, 1);
}

}  // namespace
