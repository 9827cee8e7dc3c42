/*
 * Checks a pool that lends execution contexts to threads: a thread that acquires twice gets the
 * same context, a released context goes to the next thread that asks, and a thread that ends gives
 * back what it held. SHostDouble plays the pool's host and counts the calls made to it, so a test
 * can tell a described site from a copied one and a started context from a reused one. Some tests
 * give the pool no host at all. Two further tests cover the list that makes and copies execution
 * sites, and a helper that compares the end of a text.
 */
#include "vm/variables/timers/ContextPool.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/strings/CRefString.h"
#include "vm/types/pools/ThreadPools.h"

namespace {

// Just the addresses of these two count: the tests compare pointers with them and never read the
// values.
int gnElement;
int gnProject;

struct SHostDouble : IContextPoolHost {
  int nSites = 0;
  void DescribeCurrentSite(SExecutionSite* pSite) noexcept override {
    ++nSites;
    pSite->pElement = &gnElement;
    pSite->pProject = &gnProject;
    pSite->nElementKind = 4;
  }
  void* pGetCompilerService(CXError*) noexcept override { return &gnProject; }
  // The comma operator counts the attempt before it gives the answer, so a refused start is
  // counted as well.
  bool bStartContext(CExecContext*) noexcept override { return ++nStarts, bStarts; }
  int nStarts = 0;
  bool bStarts = true;
};

TEST(ContextPool, SameThreadReusesItsContextWithoutThePool) {
  SHostDouble host;
  CContextPool pool(&host);
  EXPECT_EQ(pool.pGetThreadContext(), nullptr);
  CExecContext* pFirst = pool.pAcquireContext(nullptr);
  ASSERT_NE(pFirst, nullptr);
  // Asking again on the same thread hands back the context it already holds: nInUse stays at 1 and
  // the host describes no second site.
  EXPECT_EQ(pool.pAcquireContext(nullptr), pFirst);
  EXPECT_EQ(pool.pGetThreadContext(), pFirst);
  EXPECT_EQ(pool.nInUse(), 1u);
  EXPECT_EQ(host.nSites, 1);
  const SExecutionSite* pSite = pool.pSiteOf(pFirst);
  ASSERT_NE(pSite, nullptr);
  EXPECT_EQ(pSite->pElement, &gnElement);
  EXPECT_NE(pFirst->m_pThread, nullptr);
  EXPECT_EQ(pFirst->m_nKind, kLentContextKind);
  EXPECT_NE(pGetThreadPools(), nullptr);

  // One release ends the loan although the thread acquired twice; repeated acquires are not
  // counted.
  pool.ReleaseContext(pFirst, 0);
  EXPECT_EQ(pool.pGetThreadContext(), nullptr);
  EXPECT_EQ(pool.nInUse(), 0u);
  EXPECT_EQ(pool.pGetCompilerService(nullptr), &gnProject);
}

TEST(ContextPool, ReleasedContextIsReusedOnAnotherThreadAndItsStackCleared) {
  CContextPool pool(nullptr);
  CExecContext* pFirst = pool.pAcquireContext(nullptr);
  ASSERT_NE(pFirst, nullptr);
  CRefString text;
  text.nAssignWideZ(u"left on the stack");
  ASSERT_TRUE(pFirst->bPushSharedString(text, nullptr));
  ASSERT_TRUE(pFirst->bPushInt32(5, nullptr));
  // One reference is the local text, the other is held by the context's stack. After the release
  // the count is back to 1, which shows that the stack was emptied then and not at the next loan.
  EXPECT_EQ(text.nRefCount(), 2);
  // Raised so that the last check of the test can show that a stopped state does not outlive the
  // loan.
  pFirst->RaiseState(kStateStopped);
  pool.ReleaseContext(pFirst, 0);
  EXPECT_EQ(text.nRefCount(), 1);
  EXPECT_EQ(pool.nInUse(), 0u);

  CExecContext* pSecond = nullptr;
  uint32_t nInUseThere = 0;
  std::thread other([&] {
    pSecond = pool.pAcquireContext(nullptr);
    // Read while this thread still holds the context, but compared only after join, when the write
    // is sure to be visible to the main thread.
    nInUseThere = pool.nInUse();
    pool.ReleaseContext(pSecond, 0);
  });
  other.join();
  EXPECT_EQ(pSecond, pFirst);
  EXPECT_EQ(nInUseThere, 1u);
  // The two loans followed each other without overlapping, so the peak stays at 1.
  EXPECT_EQ(pool.nGreatestInUse(), 1u);
  EXPECT_EQ(pSecond->nStackDepth(), 0u);
  EXPECT_EQ(pSecond->m_nState, kStateRunning);
}

TEST(ContextPool, SourceSiteIsCopiedAndOtherThreadsContextsAreNotReleased) {
  SHostDouble host;
  CContextPool pool(&host);
  CExecContext* pMine = pool.pAcquireContext(nullptr);
  ASSERT_NE(pMine, nullptr);
  CExecContext* pTheirs = nullptr;
  std::thread other([&] {
    pTheirs = pool.pAcquireContext(pMine);
    pool.ReleaseContext(pMine, 0);  // not this thread's: nothing happens
    EXPECT_EQ(pool.nInUse(), 2u);
    pool.ReleaseContext(pTheirs, 0);
  });
  other.join();
  EXPECT_EQ(host.nSites, 1);  // the second site was a copy
  EXPECT_EQ(pool.pGetThreadContext(), pMine);
  pool.ReleaseContext(pMine, 0);
  EXPECT_EQ(pool.nIdle(), 2u);
  // Both contexts were out at the same time, and the peak keeps that value after they went idle.
  EXPECT_EQ(pool.nGreatestInUse(), 2u);
}

TEST(ContextPool, AThreadEndingWithItsContextGivesItBack) {
  CContextPool pool(nullptr);
  // The lambda returns without a release, so the context can only come back through the end of the
  // thread. The counts are therefore read after join.
  std::thread other([&] { EXPECT_NE(pool.pAcquireContext(nullptr), nullptr); });
  other.join();
  EXPECT_EQ(pool.nInUse(), 0u);
  EXPECT_EQ(pool.nIdle(), 1u);
}

TEST(ContextPool, ApplyAndProcessWidePool) {
  struct STarget : IContextTarget {
    CExecContext* pSeen = nullptr;
    void UseContext(CExecContext* pContext) noexcept override { pSeen = pContext; }
  } target;
  CContextPool pool(nullptr);
  pool.ApplyToThreadContext(&target);
  EXPECT_EQ(target.pSeen, nullptr);
  CExecContext* pContext = pool.pAcquireContext(nullptr);
  // Called through the IContextPool base, so the route by the interface is covered along with the
  // class's own.
  static_cast<IContextPool&>(pool).ApplyToThreadContext(&target);
  EXPECT_EQ(target.pSeen, pContext);
  pool.ReleaseContext(pContext, 0);

  ASSERT_NE(pQueryContextPool(), nullptr);
  EXPECT_EQ(pQueryContextPool(), pQueryContextPool());
}

TEST(ContextPool, NewContextsAreStartedOnceAndOneThatFailsToStartIsGivenUp) {
  SHostDouble host;
  CContextPool pool(&host);
  host.bStarts = false;
  // A refused start must leave nothing behind: no context for the thread and no loan in the count.
  EXPECT_EQ(pool.pAcquireContext(nullptr), nullptr);
  EXPECT_EQ(pool.pGetThreadContext(), nullptr);
  EXPECT_EQ(pool.nInUse(), 0u);
  host.bStarts = true;
  CExecContext* pContext = pool.pAcquireContext(nullptr);
  ASSERT_NE(pContext, nullptr);
  pool.ReleaseContext(pContext, 0);
  ASSERT_EQ(pool.pAcquireContext(nullptr), pContext);  // reused, not started again
  // One start was refused and one succeeded; the acquire that reused the context added none.
  EXPECT_EQ(host.nStarts, 2);
  pool.ReleaseContext(pContext, 0);
}

struct SElementDouble : ISiteElement {
  int nData = 0;
  int32_t nSiteElementKind() noexcept override { return 258; }
  void* pSiteElementData() noexcept override { return &nData; }
};

TEST(ExecutionSites, NewSitesDescribeTheElementAndCopiesKeepAllButTheReservedWords) {
  SElementDouble element;
  // Kept to the end: the thread checker takes a reused mutex address for a
  // changed mutex type.
  static CSiteList sites;
  // The list is static, so it may already hold sites when the test is repeated in one process. The
  // final count is compared with this start value instead of with 2.
  const size_t nBefore = sites.nCount();
  int nCaller = 0;
  SExecutionSite* pSite = sites.pNewSite(&element, &gnProject, &nCaller);
  ASSERT_NE(pSite, nullptr);
  EXPECT_EQ(pSite->pElement, &element);
  EXPECT_EQ(pSite->nElementKind, 258);
  EXPECT_EQ(pSite->pElementData, &element.nData);
  EXPECT_EQ(pSite->pProject, &gnProject);
  EXPECT_EQ(pSite->pCallerData, &nCaller);
  // A mark that a plain copy of the whole site would carry over; the copy must show 0 here while
  // it keeps the kind and the caller's data.
  pSite->anReserved[2] = 7;
  SExecutionSite* pCopy = sites.pCopySite(*pSite);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_NE(pCopy, pSite);
  EXPECT_EQ(pCopy->nElementKind, 258);
  EXPECT_EQ(pCopy->pCallerData, &nCaller);
  EXPECT_EQ(pCopy->anReserved[2], 0u);
  EXPECT_EQ(sites.nCount(), nBefore + 2);
}

TEST(ContextPool, EndsWithText) {
  CRefString name;
  name.nAssignWideZ(u"Image_800x480");
  EXPECT_TRUE(bEndsWithText(name, u"_800x480"));
  // Every text ends with the empty text.
  EXPECT_TRUE(bEndsWithText(name, u""));
  EXPECT_FALSE(bEndsWithText(name, u"_480x800"));
  EXPECT_FALSE(bEndsWithText(CRefString(), u"x"));
}

}  // namespace
