// Deleting arrays of counted, owned and named objects: every element is
// released or deleted once, the array emptied, and the holder deleted only
// when the flag asks for it.
#include <gtest/gtest.h>

#include <vector>

#include "common/heapstrings/HeapString.h"
#include "vm/native/shared/CountedArrays.h"

namespace {

// Counts the live objects and the releases they received.
struct SCounter {
  int nLive = 0;
  int nReleases = 0;
};

struct SCounted {
  SCounter* pCounter;
  int nRefs = 1;
  explicit SCounted(SCounter* p) : pCounter(p) { ++p->nLive; }
  ~SCounted() { --pCounter->nLive; }
  void Release() {
    ++pCounter->nReleases;
    if (--nRefs == 0) delete this;
  }
};

struct STracked {
  SCounter* pCounter = nullptr;
  ~STracked() {
    if (pCounter) --pCounter->nLive;
  }
};

std::vector<SCounted*> CountedArray(SCounter* pCounter, int n) {
  std::vector<SCounted*> array;
  for (int i = 0; i < n; ++i) array.push_back(new SCounted(pCounter));
  return array;
}

TEST(CountedArrays, ReleaseAndDeleteByFlag) {
  for (int n : {0, 1, 5}) {
    for (uint32_t nFlags : {0u, kDeleteHolder}) {
      SCounter counter;
      auto* pArray = new std::vector<SCounted*>(CountedArray(&counter, n));
      SCounted* pKept = n > 1 ? (*pArray)[1] : nullptr;
      if (pKept) ++pKept->nRefs;  // another holder keeps the second element
      ReleaseAllInArrayAndDelete(pArray, nFlags);
      EXPECT_EQ(counter.nReleases, n) << n;
      EXPECT_EQ(counter.nLive, pKept ? 1 : 0) << n;
      if (!(nFlags & kDeleteHolder)) {
        EXPECT_TRUE(pArray->empty());
        EXPECT_EQ(pArray->capacity(), 0u);  // the block is freed
        delete pArray;
      }
      if (pKept) pKept->Release();  // the last holder deletes it
      EXPECT_EQ(counter.nLive, 0) << n;
    }
  }
}

TEST(CountedArrays, OwnerDeletesEveryElement) {
  for (int n : {0, 1, 4}) {
    for (uint32_t nFlags : {0u, kDeleteHolder}) {
      SCounter counter;
      auto* pOwner = new SCountedArrayOwner<SCounted>{CountedArray(&counter, n)};
      DeleteCountedArrayOwner(pOwner, nFlags);
      EXPECT_EQ(counter.nLive, 0) << n;
      EXPECT_EQ(counter.nReleases, 0) << n;  // deleted, not released
      if (!(nFlags & kDeleteHolder)) {
        EXPECT_TRUE(pOwner->elements.empty());
        delete pOwner;
      }
    }
  }
}

std::vector<CNamedEntry<STracked>*> NamedEntries(SCounter* pCounter, int n) {
  std::vector<CNamedEntry<STracked>*> entries;
  for (int i = 0; i < n; ++i) {
    auto* p = new CNamedEntry<STracked>;
    HStrAssign(&p->pszName, u"name");
    if (i % 2 == 0) HStrAssign(&p->pszText, u"text");  // some entries carry no text
    p->object.pCounter = pCounter;
    ++pCounter->nLive;
    entries.push_back(p);
  }
  return entries;
}

TEST(NamedEntries, DestroyingFreesNamesTextsAndObjects) {
  for (int n : {0, 1, 3}) {
    SCounter counter;
    auto entries = NamedEntries(&counter, n);
    DestroyNamedEntries(entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(counter.nLive, 0) << n;  // texts are checked by the leak detector
    for (uint32_t nFlags : {0u, kDeleteHolder}) {
      auto* pArray = new std::vector<CNamedEntry<STracked>*>(NamedEntries(&counter, n));
      DeleteNamedEntryArray(pArray, nFlags);
      EXPECT_EQ(counter.nLive, 0) << n;
      if (!(nFlags & kDeleteHolder)) {
        EXPECT_TRUE(pArray->empty());
        delete pArray;
      }
    }
  }
}

TEST(NamedEntries, OwnerFreesBothTextsAndTheArray) {
  for (uint32_t nFlags : {0u, kDeleteHolder}) {
    SCounter counter;
    auto* pOwner = new SNamedEntryOwner<STracked>;
    HStrAssign(&pOwner->pszFirst, u"first");
    HStrAssign(&pOwner->pszSecond, u"second");
    pOwner->entries = NamedEntries(&counter, 2);
    DeleteNamedEntryOwner(pOwner, nFlags);
    EXPECT_EQ(counter.nLive, 0);
    if (!(nFlags & kDeleteHolder)) {
      EXPECT_EQ(pOwner->pszFirst, nullptr);
      EXPECT_EQ(pOwner->pszSecond, nullptr);
      EXPECT_TRUE(pOwner->entries.empty());
      delete pOwner;
    }
  }
}

}  // namespace
