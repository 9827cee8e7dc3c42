/*
 * Stores reference-counted test elements in a context's cache of named objects, looks them up
 * again and empties the cache. The proof lies in each element's own count: it starts at 1, the
 * cache adds one, a successful lookup adds one that the test gives back, and clearing must bring
 * it to 1 again. The fixture sets the context's window first, because that window decides which
 * elements are taken.
 */
#include <gtest/gtest.h>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/elements/NamedObjectCache.h"

namespace {

// An element of the test: counted, of a kind as seen from a name, in a
// window, and possibly refusing to be cached.
class CTestElement final : public ICachedElement {
 public:
  CTestElement(int32_t nKind, void* pWindow, bool bRefuses = false)
      : m_nKind(nKind), m_pWindow(pWindow), m_bRefuses(bRefuses) {}
  // Counting never deletes the element, so it can live on the test's stack and its count can still
  // be read after the cache has let go.
  void AddRef() noexcept override { ++nRefs; }
  void Release() noexcept override { --nRefs; }
  int32_t nNameKind(const char16_t*, void*) noexcept override { return m_nKind; }
  void* pWindowOfKind(int32_t) noexcept override { return m_pWindow; }
  bool bNotCacheable() noexcept override { return m_bRefuses; }
  int nRefs = 1;

 private:
  int32_t m_nKind;
  void* m_pWindow;
  bool m_bRefuses;
};

class NamedObjectCacheTest : public ::testing::Test {
 protected:
  NamedObjectCacheTest() { h.context.m_pWindowElement = &window; }
  // The two ints serve only for their distinct addresses; the cache compares window pointers.
  int window = 0;
  int otherWindow = 0;
  CInterpreterHarness h;
};

TEST_F(NamedObjectCacheTest, OnlyElementsOfTheContextsWindowThatAcceptAreCached) {
  struct SCase {
    const char* pszWhy;
    int32_t nKind;
    bool bOtherWindow;
    bool bNoWindow;
    bool bRefuses;
    bool bCached;
  } const cases[] = {
      {"a control of the context's window", kNameKindWindowPart, false, false, false, true},
      {"a control seen through the second window interface", kNameKindOtherWindowPart, false, false, false, true},
      {"a control of another window", kNameKindWindowPart, true, false, false, false},
      {"a control without a window", kNameKindOtherWindowPart, false, true, false, false},
      {"another kind is not checked against the window", 5, true, false, false, true},
      {"an element that refuses caching", kNameKindWindowPart, false, false, true, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhy);
    void* pWindow = c.bNoWindow ? nullptr : c.bOtherWindow ? static_cast<void*>(&otherWindow) : &window;
    CTestElement element(c.nKind, pWindow, c.bRefuses);
    CacheNamedObject(&h.context, &element, u"EDT_Name", nullptr);
    // A count of 2 is the test's own 1 plus the cache's; a refused element stays at 1.
    EXPECT_EQ(element.nRefs, c.bCached ? 2 : 1);
    ICachedElement* pFound = pFindCachedObject(&h.context, u"EDT_Name", nullptr);
    EXPECT_EQ(pFound, c.bCached ? &element : nullptr);
    // A hit carries its own reference. Without this release the count after clearing would be 2,
    // not 1.
    if (pFound) pFound->Release();
    EXPECT_EQ(ClearNamedObjectCache(&h.context), c.bCached ? 1u : 0u);
    EXPECT_EQ(element.nRefs, 1) << "what the cache took it gives back";
  }
}

TEST_F(NamedObjectCacheTest, ALookupNeedsTheSameNameAndOrigin) {
  CTestElement first(kNameKindWindowPart, &window), second(kNameKindWindowPart, &window);
  int originA = 0, originB = 0, originC = 0;
  // One name under two origins makes two entries; the second does not replace the first.
  CacheNamedObject(&h.context, &first, u"BTN_OK", &originA);
  CacheNamedObject(&h.context, &second, u"BTN_OK", &originB);
  EXPECT_EQ(h.context.m_pNamedObjects->nCount(), 2u);
  struct SCase {
    const char16_t* pszName;
    void* pOrigin;
    ICachedElement* pExpected;
  } const cases[] = {
      {u"BTN_OK", &originA, &first},
      {u"BTN_OK", &originB, &second},
      {u"BTN_OK", &originC, nullptr},
      {u"BTN_OKAY", &originA, nullptr},
      {u"BTN_O", &originA, nullptr},
  };
  // BTN_OKAY and BTN_O are one stored name made longer and shorter, so matching by prefix would
  // fail here.
  for (const SCase& c : cases) {
    ICachedElement* pFound = pFindCachedObject(&h.context, c.pszName, c.pOrigin);
    EXPECT_EQ(pFound, c.pExpected);
    if (pFound) pFound->Release();
  }
  EXPECT_EQ(first.nRefs, 2);
  // The table's operation empties the cache; emptying it again does nothing.
  static_cast<IExecContext&>(h.context).ClearNamedObjects();
  EXPECT_EQ(first.nRefs, 1);
  EXPECT_EQ(second.nRefs, 1);
  EXPECT_EQ(ClearNamedObjectCache(&h.context), 0u);
}

}  // namespace
