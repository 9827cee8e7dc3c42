// Name sets, the hand-over of pending debugger objects, the language-call
// helpers and the running element's names of a call owner.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "vm/types/frames/CallOwner.h"
#include "vm/types/frames/CallSupport.h"

namespace {

TEST(NameSet, KeepsNamesSortedOnceAndComparesExactly) {
  std::unique_ptr<CNameSet> slot;
  ASSERT_TRUE(CreateNameSet(&slot));
  ASSERT_NE(nullptr, slot);
  EXPECT_TRUE(slot->bInsert(u"beta"));
  EXPECT_TRUE(slot->bInsert(u"Alpha"));
  EXPECT_TRUE(slot->bInsert(u"alpha"));  // case counts
  EXPECT_FALSE(slot->bInsert(u"beta"));
  EXPECT_EQ(3u, slot->nCount());
  EXPECT_TRUE(slot->bContains(u"Alpha"));
  EXPECT_FALSE(slot->bContains(u"ALPHA"));
  EXPECT_EQ(CNameSet::kGrowth, slot->nCapacity());
  for (int i = 0; i < 60; ++i) slot->bInsert(u"n" + std::u16string(1, char16_t(u'A' + i)));
  EXPECT_EQ(2 * CNameSet::kGrowth, slot->nCapacity());
}

struct FakeObject final : IDebugObject {
  explicit FakeObject(int32_t state) : nStateValue(state) {}
  int32_t nState() noexcept override { return nStateValue; }
  void AttachContext(CExecContext* pContext) noexcept override { pAttached = pContext; }
  void Release() noexcept override { ++nReleases; }
  int32_t nStateValue;
  CExecContext* pAttached = nullptr;
  int nReleases = 0;
};

struct FakeLink final : IDebugObjectLink {
  bool bAccepts(uint32_t a, uint32_t b) noexcept override { return a == 7 && b == 7; }
  bool bFetchPending(SDebugObjectPair* pOut) noexcept override {
    ++nFetches;
    if (!bCanFetch) return false;
    pOut->pFirst = &first;
    pOut->pSecond = &second;
    return true;
  }
  FakeObject first{1}, second{5};
  bool bCanFetch = true;
  int nFetches = 0;
};

TEST(PendingDebugObjects, MoveIntoTheContextOnlyWhenAskedFor) {
  auto* pContext = reinterpret_cast<CExecContext*>(uintptr_t(0x1000));
  struct Case {
    uint32_t nOptions, nFirst;
    bool bCanFetch, bResult, bMoved;
  };
  const Case cases[] = {
      {0, 1, true, true, false},                       // option off
      {kVmOptionDebugObjects, 7, true, true, false},   // the link takes the words
      {kVmOptionDebugObjects, 1, false, false, false}, // the fetch fails
      {kVmOptionDebugObjects, 1, true, true, true},
  };
  for (const Case& c : cases) {
    FakeLink link;
    link.bCanFetch = c.bCanFetch;
    SDebugObjectPair pending, context;
    EXPECT_EQ(c.bResult, TakePendingDebugObjects(pContext, c.nFirst, 7, c.nOptions, &link, &pending, &context));
    EXPECT_EQ(c.bMoved, context.pFirst == &link.first);
    EXPECT_EQ(c.bMoved, context.pSecond == &link.second);
    EXPECT_TRUE(pending.bEmpty());
    EXPECT_EQ(c.bMoved ? pContext : nullptr, link.first.pAttached);
  }
}

TEST(PendingDebugObjects, APendingPairIsNotFetchedAgainAndLateObjectsDoNotAttach) {
  FakeLink link;
  FakeObject late(3), old(0);
  SDebugObjectPair pending{&late, nullptr}, context{&old, nullptr};
  EXPECT_TRUE(TakePendingDebugObjects(nullptr, 1, 1, kVmOptionDebugObjects, &link, &pending, &context));
  EXPECT_EQ(0, link.nFetches);
  EXPECT_EQ(&late, context.pFirst);
  EXPECT_EQ(nullptr, late.pAttached);
  EXPECT_EQ(1, old.nReleases);  // the pair it replaced is given back
}

TEST(LanguageCall, HelpersOfTheCallInstruction) {
  EXPECT_EQ(-1, nCurrentCallKind(nullptr));
  struct Call final : ILanguageCall {
    int32_t nCallKind() noexcept override { return 4; }
  } call;
  EXPECT_EQ(4, nCurrentCallKind(&call));

  const uint8_t code[] = {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x81, 0xff};
  const uint8_t* pCursor = code;
  EXPECT_EQ(0x8102030405060708ull, nReadCodeWord64(&pCursor));
  EXPECT_EQ(code + 8, pCursor);

  SCallArgumentNode node;
  node.nState = 9;
  node.pNext = &node;
  auto* pContext = reinterpret_cast<CExecContext*>(uintptr_t(0x2000));
  PrepareCallArgument(&node, pContext);
  EXPECT_EQ(pContext, node.pContext);
  EXPECT_EQ(2, node.nState);
  EXPECT_EQ(nullptr, node.pNext);
  EXPECT_EQ(0u, node.text.nByteLength());
  EXPECT_EQ(0, node.value.nKind());
}

TEST(CallOwner, NamesTheRunningElement) {
  struct Element final : IRunningElement {
    bool bElementName(int32_t nForm, std::u16string* pOut) noexcept override {
      ++nAsked;
      if (!bRunning) return false;
      *pOut = nForm == 2 ? u"Window.Button" : u"Button";
      return true;
    }
    bool bRunning = true;
    int nAsked = 0;
  } element;
  CCallOwner owner(nullptr, kCallOwnerCall, u"App", u"Win.Code");
  std::u16string text = u"old";
  owner.WriteRunningElementName(&text);
  EXPECT_EQ(u"", text);  // no holder
  EXPECT_EQ(u"", owner.RunningElementName());
  owner.SetRunningElement(&element);
  EXPECT_EQ(u"Window.Button", owner.RunningElementName());
  EXPECT_EQ(u"Window.Button", owner.RunningElementName());
  EXPECT_EQ(1, element.nAsked);  // cached
  owner.WriteRunningElementName(&text);
  EXPECT_EQ(u"Button", text);
  element.bRunning = false;
  owner.WriteRunningElementName(&text);
  EXPECT_EQ(u"", text);
}

}  // namespace
