// The index page cache: fresh pages without a budget, least recently used
// pages evicted under one (never a page in use), large pages never kept,
// pages of one file dropped, pages changed on disk read again.
#include <gtest/gtest.h>

#include <map>

#include "database/localfile/PageCache.h"

namespace {

// A file of pages whose contents are one number each.
struct SDisk {
  std::map<int64_t, int> contents;
  std::map<int64_t, int> versions;
  int reads = 0;
  int writes = 0;
};

class CTestPage final : public CCacheBlock {
 public:
  CTestPage(SDisk& disk, int64_t position, uint32_t size) : CCacheBlock(&disk, position), m_disk(disk), m_size(size) {}
  void Read() override {
    ++m_disk.reads;
    value = m_disk.contents[nPosition()];
    m_version = m_disk.versions[nPosition()];
  }
  void Write() override {
    ++m_disk.writes;
    m_disk.contents[nPosition()] = value;
  }
  uint32_t nMemorySize() const noexcept override { return m_size; }
  bool bChangedOnDisk() const override { return m_disk.versions[nPosition()] != m_version; }
  int value = 0;

 private:
  SDisk& m_disk;
  uint32_t m_size;
  int m_version = 0;
};

class CTestTree final : public IPageSource {
 public:
  CTestTree(SDisk& disk, uint32_t pageSize) : m_disk(disk), m_pageSize(pageSize) {}
  CCacheBlock* pNewPage(int64_t position) override { return new CTestPage(m_disk, position, m_pageSize); }

 private:
  SDisk& m_disk;
  uint32_t m_pageSize;
};

CTestPage* Get(CPageCache& cache, CTestTree& tree, SDisk& disk, int64_t position) {
  return static_cast<CTestPage*>(cache.GetPage(tree, &disk, position));
}

void Done(CPageCache& cache, CCacheBlock* page) {
  cache.ReleasePage(page);
  page->Release();
}

TEST(PageCache, WithoutABudgetEveryRequestReadsAFreshPage) {
  CPageCacheHolder holder(0, 1, 100, 4000);
  CPageCache& cache = holder.Cache();
  SDisk disk;
  CTestTree tree(disk, 4000);
  CTestPage* first = Get(cache, tree, disk, 4096);
  CTestPage* second = Get(cache, tree, disk, 4096);
  EXPECT_NE(first, second);
  EXPECT_EQ(disk.reads, 2);
  first->value = 42;
  first->SetDirty(true);
  Done(cache, first);
  EXPECT_EQ(disk.contents[4096], 42) << "written when handed back";
  Done(cache, second);
  EXPECT_EQ(cache.nCachedCount(), 0u);
}

TEST(PageCache, TheLeastRecentlyUsedFreePageGoesFirst) {
  CPageCache cache(3000, 1000);
  SDisk disk;
  CTestTree tree(disk, 1000);
  for (int64_t position : {0, 1, 2}) Done(cache, Get(cache, tree, disk, position));
  Done(cache, Get(cache, tree, disk, 0));  // 0 used again: 1 is now the oldest
  EXPECT_EQ(disk.reads, 3);
  CTestPage* held = Get(cache, tree, disk, 1);  // 1 in use
  CTestPage* changed = Get(cache, tree, disk, 2);
  changed->value = 7;
  changed->SetDirty(true);
  Done(cache, changed);
  Done(cache, Get(cache, tree, disk, 3));  // 0 goes: 1 is in use, 2 was used since
  EXPECT_EQ(cache.nCachedCount(), 3u);
  EXPECT_EQ(cache.nTotal(), 3000u);
  const int reads = disk.reads;
  Done(cache, Get(cache, tree, disk, 1));
  Done(cache, Get(cache, tree, disk, 2));
  EXPECT_EQ(disk.reads, reads) << "1 and 2 stayed";
  Done(cache, Get(cache, tree, disk, 0));
  EXPECT_EQ(disk.reads, reads + 1) << "0 was evicted";
  EXPECT_EQ(disk.contents[2], 7);
  Done(cache, held);
}

TEST(PageCache, PagesThatCannotBeKeptAreStillHandedOut) {
  SDisk disk;
  CPageCache cache(200000, 1000);
  CTestTree large(disk, CPageCache::maxPageSize);
  Done(cache, Get(cache, large, disk, 0));
  EXPECT_EQ(cache.nCachedCount(), 0u) << "65000 bytes or more are never kept";

  CPageCache small(2000, 1000);
  CTestTree tree(disk, 1000);
  CTestPage* a = Get(small, tree, disk, 1);
  CTestPage* b = Get(small, tree, disk, 2);
  CTestPage* c = Get(small, tree, disk, 3);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(small.nCachedCount(), 2u) << "every kept page is in use";
  EXPECT_EQ(small.nTotal(), 2000u);
  for (CTestPage* page : {a, b, c}) Done(small, page);
}

TEST(PageCache, DroppingAFileKeepsTheOthersAndChangedPagesAreReadAgain) {
  CPageCache cache(100000, 1000);
  SDisk one, two;
  CTestTree treeOne(one, 1000), treeTwo(two, 1000);
  Done(cache, Get(cache, treeOne, one, 0));
  Done(cache, Get(cache, treeOne, one, 1));
  Done(cache, Get(cache, treeTwo, two, 0));
  cache.DropFilePages(&one);
  EXPECT_EQ(cache.nCachedCount(), 1u);
  EXPECT_EQ(cache.nTotal(), 1000u);
  two.contents[0] = 5;
  two.versions[0] = 1;
  CTestPage* page = Get(cache, treeTwo, two, 0);
  EXPECT_EQ(page->value, 5) << "another program changed it";
  Done(cache, page);
  cache.Clear();
  EXPECT_EQ(cache.nCachedCount(), 0u);
}

}  // namespace
