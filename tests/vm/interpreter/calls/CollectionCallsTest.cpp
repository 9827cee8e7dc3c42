/*
 * Checks how a request reaches the procedure collections of running code, using a callback and a
 * collection that only record what they are given. One test calls a single running code directly,
 * with and without a collection on its block. The others search from the context: the running code
 * is asked first, then the code of each linked call save, until an answer other than 0 ends the
 * search. The test collections share one list of those asked, and its length supplies both the
 * expected count and the error numbers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/calls/CollectionCalls.h"
#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/loop/RunningCode.h"

namespace {

// The callback of a request: the words it is given and its answer.
class CTestCallback final : public ICollectionCallback {
 public:
  uintptr_t nAnswer(uintptr_t a, uintptr_t b) noexcept override {
    given.push_back({a, b});
    return nAnswerGiven;
  }
  uintptr_t nAnswerGiven = 0;
  std::vector<std::pair<uintptr_t, uintptr_t>> given;
};

// A collection that records the requests it runs and answers its number;
// each one that answers 0 reports its own error into the request's data.
class CTestCollection final : public IProcedureCollection {
 public:
  struct SRequest {
    ICollectionCallback* pCallback;
    uint32_t a, b, c;
    void* pData;
  };
  // The list may be null only for a collection that answers non-zero or gets no data, because the
  // error number is taken from the list's length.
  CTestCollection(uintptr_t nAnswer, std::vector<const CTestCollection*>* pAsked) noexcept
      : m_nAnswer(nAnswer), m_pAsked(pAsked) {}
  uintptr_t nRunRequest(ICollectionCallback& callback, uint32_t a, uint32_t b, uint32_t c,
                        void* pData) noexcept override {
    requests.push_back({&callback, a, b, c, pData});
    if (m_pAsked) m_pAsked->push_back(this);
    // The collection has already added itself to the list, so the first one asked reports 4001 and
    // the third 4003. The code therefore shows which failure reached the caller.
    if (!m_nAnswer && pData) static_cast<CXError*>(pData)->nCode = int32_t(4000 + m_pAsked->size());
    return m_nAnswer;
  }
  std::vector<SRequest> requests;

 private:
  uintptr_t m_nAnswer;
  std::vector<const CTestCollection*>* m_pAsked;
};

TEST(CollectionCallsTest, ACollectionRunsTheRequestAndNoneLeavesItToTheCallback) {
  SCodeBlock block;
  CRunningCode code(&block);
  CTestCallback callback;
  callback.nAnswerGiven = 7;
  int data = 0;
  EXPECT_EQ(code.nCallCollection(callback, 1, 2, 3, &data), 7u);
  ASSERT_EQ(callback.given.size(), 1u);
  // The callback receives two zeros, not the request's 1, 2 and 3.
  EXPECT_EQ(callback.given[0], (std::pair<uintptr_t, uintptr_t>{0, 0}));

  CTestCollection collection(9, nullptr);
  // The block changes after the running code was built on it, so the collection has to be looked
  // up at the call.
  block.pCollection = &collection;
  EXPECT_EQ(code.nCallCollection(callback, 1, 2, 3, &data), 9u);
  EXPECT_EQ(callback.given.size(), 1u) << "the collection answers, not the callback";
  ASSERT_EQ(collection.requests.size(), 1u);
  const CTestCollection::SRequest& r = collection.requests[0];
  EXPECT_EQ(r.pCallback, &callback);
  EXPECT_EQ(r.a, 1u);
  EXPECT_EQ(r.b, 2u);
  EXPECT_EQ(r.c, 3u);
  EXPECT_EQ(r.pData, &data);
}

TEST(CollectionCallsTest, TheSearchGoesUpTheCallChainUntilACollectionAnswers) {
  // The running code and two callers (the nearest first); each row gives
  // their collections' answers (-1: the block has no collection, which
  // leaves the answer to the callback, 0 here).
  struct SCase {
    const char* pszName;
    bool bRunning;
    int anAnswers[3];
    bool bFound;
    size_t nAsked;      // collections asked
    size_t nCallbacks;  // answers left to the callback
    // 17 is the value set before the search and must survive any success, even after an earlier
    // collection reported 4001. When nothing answers, the last reported error is copied out: with
    // {0, 0, -1} the callback reports none, so 4002 from the second collection remains.
    int32_t nError;     // the caller's error afterwards
  } const cases[] = {
      {"no running code", false, {1, 1, 1}, false, 0, 0, 17},
      {"the running code answers", true, {5, 1, 1}, true, 1, 0, 17},
      {"the nearest caller answers", true, {0, 1, 0}, true, 2, 0, 17},
      {"the farthest caller answers", true, {0, -1, 1}, true, 2, 1, 17},
      {"none answers", true, {0, 0, 0}, false, 3, 0, 4003},
      {"none answers, one has no collection", true, {0, 0, -1}, false, 2, 1, 4002},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.pszName);
    CInterpreterHarness h;
    CExecContext& c = h.context;
    std::vector<const CTestCollection*> asked;
    SCodeBlock blocks[3];
    std::vector<std::unique_ptr<CTestCollection>> collections;
    std::vector<std::unique_ptr<CRunningCode>> codes;
    for (int i = 0; i < 3; ++i) {
      if (k.anAnswers[i] >= 0) {
        // Each collection is allocated separately, so the pointer kept in its block stays valid
        // while the vector grows.
        collections.push_back(std::make_unique<CTestCollection>(uintptr_t(k.anAnswers[i]), &asked));
        blocks[i].pCollection = collections.back().get();
      }
      codes.push_back(std::make_unique<CRunningCode>(&blocks[i]));
    }
    // The farthest caller's save, then one saved by a run without code, then the nearest.
    SCallSave farthest{nullptr, codes[2].get(), nullptr};
    // A save without code must be passed over, not end the walk, or the farthest caller would
    // never be asked.
    SCallSave empty{&farthest, nullptr, nullptr};
    SCallSave nearest{&empty, codes[1].get(), nullptr};
    c.m_pCallSave = &nearest;
    // Without running code the search fails at once, although both callers here would answer 1.
    c.m_pCodeInstance = k.bRunning ? codes[0].get() : nullptr;
    CTestCallback request;
    CXError error;
    error.nCode = 17;
    EXPECT_EQ(c.bFindInCallChain(request, 42, &error), k.bFound);
    EXPECT_EQ(asked.size(), k.nAsked);
    EXPECT_EQ(error.nCode, k.nError);
    for (const auto& collection : collections)
      for (const CTestCollection::SRequest& r : collection->requests) {
        EXPECT_EQ(r.pCallback, &request);
        EXPECT_EQ(r.a, 42u);
        EXPECT_EQ(r.b, kCollectionSearchFlag);
        EXPECT_EQ(r.c, 0u);
        EXPECT_NE(r.pData, &error) << "the searches report into an error of their own";
      }
    EXPECT_EQ(request.given.size(), k.nCallbacks);
    // The harness is declared before the saves and codes and so outlives them; its context must
    // not keep pointers to them.
    c.m_pCallSave = nullptr;
    c.m_pCodeInstance = nullptr;
  }
}

TEST(CollectionCallsTest, ASearchWithoutAnErrorObjectStillAnswers) {
  CInterpreterHarness h;
  SCodeBlock block;
  CRunningCode code(&block);
  h.context.m_pCodeInstance = &code;
  CTestCallback request;
  EXPECT_FALSE(h.context.bFindInCallChain(request, 1, nullptr));
  request.nAnswerGiven = 1;
  EXPECT_TRUE(h.context.bFindInCallChain(request, 1, nullptr));
  // Each search asked the callback exactly once, the failed one included.
  EXPECT_EQ(request.given.size(), 2u);
  h.context.m_pCodeInstance = nullptr;
}

}  // namespace
