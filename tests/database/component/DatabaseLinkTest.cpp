// The database library's link initialisation: the run platform chooses the
// engine's default access mode, whether contexts run without a user
// interface, and whether index pages stay in memory.
#include <gtest/gtest.h>

#include "database/component/DatabaseLink.h"
#include "database/component/EngineManager.h"
#include "database/context/DatabaseContext.h"
#include "database/localfile/PageCache.h"

namespace {

// A page that counts its reads from the file.
class CCountedPage final : public CCacheBlock {
 public:
  // Here `reads` does two jobs: its address is handed to the base class as the page's file, and
  // the same int is the counter that Read raises.
  CCountedPage(int* reads, int64_t position) : CCacheBlock(reads, position), m_reads(reads) {}
  void Read() override { ++*m_reads; }
  void Write() override {}
  uint32_t nMemorySize() const noexcept override { return 100; }
  bool bChangedOnDisk() const override { return false; }

 private:
  int* m_reads;
};

class CCountedSource final : public IPageSource {
 public:
  explicit CCountedSource(int* reads) : m_reads(reads) {}
  CCacheBlock* pNewPage(int64_t position) override { return new CCountedPage(m_reads, position); }

 private:
  int* m_reads;
};

// Uses one page twice and returns how often it was read from the file. If the cache keeps the page
// after the first release, the second GetPage finds it and the result is 1; if the page is
// dropped, it is read again and the result is 2.
int nReadsOfTwoUses(CPageCache& cache) {
  int reads = 0;
  CCountedSource source(&reads);
  for (int use = 0; use < 2; ++use) {
    CCacheBlock* page = cache.GetPage(source, &reads, 0);
    cache.ReleasePage(page);
    page->Release();
  }
  // Pages kept by the cache still point at the local `reads`, so they must go before this function
  // returns and the counter with it.
  cache.DropFilePages(&reads);
  return reads;
}

TEST(DatabaseLink, ARunWithoutInterfaceTakesMode1031AndKeepsNoPage) {
  const struct {
    uintptr_t runCode;
    uint32_t mode;
    int reads;
  } rows[] = {{30, 1031, 2}, {29, 1030, 1}, {31, 1030, 1}, {6, 1030, 1}};
  // Run code 30 is the odd row out; its neighbours 29 and 31 show that the match is exact, not a
  // range.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.runCode);
    CEngineManager manager;
    manager.PageCache().SetBudget(1u << 20);
    manager.PageCache().Rebuild();
    // Without this baseline a count of 2 after LinkInit would prove nothing, since a cache with no
    // budget might never have kept a page.
    ASSERT_EQ(nReadsOfTwoUses(manager.PageCache()), 1) << "the cache keeps pages before";
    EXPECT_TRUE(LinkInit(manager, row.runCode));
    EXPECT_EQ(manager.nDefaultLockMode(), row.mode);
    EXPECT_EQ(nReadsOfTwoUses(manager.PageCache()), row.reads);
    CDatabaseContext* context = manager.pCreateContext();
    EXPECT_EQ(context->Core().DefaultSettings().nAccessMode(), row.mode) << "new contexts follow the run";
    manager.ReleaseContext(context);
  }
}

TEST(DatabaseLink, TheMemoryStateReportIsAnswered) {
  CComponentLink* link = CDatabaseLink::pCreate();
  ASSERT_NE(link, nullptr);
  int report = 0;
  EXPECT_TRUE(link->bSaveState(reinterpret_cast<uintptr_t>(&report), 0));
  EXPECT_EQ(report, 0) << "nothing is written into the report";
  delete link;
}

}  // namespace
