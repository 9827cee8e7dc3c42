// Managed method calls through a call site that keeps the managed side's
// word in the code: the word read before the call, written back after it,
// the slots popped, and the current object taken over.
#include "vm/native/members/ManagedCachedCalls.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "vm/interpreter/context/ExecContext.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/interpreter/loop/RunningCode.h"
#include "vm/types/state/ThreadRecord.h"
#include "vm/native/bridge/HostedManagedBridge.h"
#include "vm/native/bridge/ManagedBridge.h"

namespace {

constexpr ManagedHandle kObject = 0x77;

// A host that answers every call, keeps a count per call site word and
// records the words and objects it was given.
struct SHost {
  std::vector<uint32_t> seenCaches;
  std::vector<ManagedHandle> seenObjects;
  int32_t nReleases = 0;
};
SHost gHost;

int32_t CallStatic(ManagedClassTexts, SManagedCallBlock* pBlock, SManagedFrameTriple*, const SManagedHostCallbacks*) {
  gHost.seenCaches.push_back(pBlock->nCache);
  pBlock->nCache += 1;
  return 1;
}
int32_t Call(ManagedHandle h, SManagedCallBlock* pBlock, SManagedFrameTriple*, const SManagedHostCallbacks*) {
  gHost.seenObjects.push_back(h);
  gHost.seenCaches.push_back(pBlock->nCache);
  return 1;
}
void Release(ManagedHandle, SManagedFrameTriple*) { ++gHost.nReleases; }

class ManagedCachedCallsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gHost = SHost{};
    table.pfnCallStatic = CallStatic;
    table.pfnCall = Call;
    table.pfnRelease = Release;
    ASSERT_TRUE(context.bReserveStack());
    SetManagedHostCallbacks(&table);
    CXError error;
    ASSERT_TRUE(bEnsureManagedBridge(&error));
    std::memcpy(site, &kFirstWord, sizeof kFirstWord);
    code.m_pIp = site;
    context.m_pCodeInstance = &code;
  }
  void TearDown() override {
    context.m_pCodeInstance = nullptr;
    EndManagedBridge();
    SetManagedHostCallbacks(nullptr);
    context.PopN(context.nStackDepth());
  }
  // The result slot and n integer arguments.
  void PushFrame(int32_t n) {
    context.bPushEmpty(nullptr);
    for (int32_t i = 0; i < n; ++i) context.bPushInt32(i, nullptr);
  }
  uint32_t nSiteWord() const {
    uint32_t n = 0;
    std::memcpy(&n, site, sizeof n);
    return n;
  }

  static constexpr uint32_t kFirstWord = 40;
  SManagedHostCallbacks table{};
  SThreadRecord thread;
  CExecContext context{nullptr, nullptr, nullptr, &thread, 5, nullptr};
  SCodeBlock block{};
  CRunningCode code{&block};
  uint8_t site[4] = {};
  SManagedClass cls{{u"Assembly", nullptr, u"Tools.Counter"}};
};

TEST_F(ManagedCachedCallsTest, SuccessiveCallsThroughOneSiteSeeTheWordTheFirstLeft) {
  for (uint32_t nCall = 0; nCall < 2; ++nCall) {
    PushFrame(2);
    SManagedMethod method{u"Next", 2, u"System.Int32,System.Int32", 0};
    ASSERT_TRUE(CallManagedStaticMethodCached(&context, cls, &method, 1));
    EXPECT_EQ(nSiteWord(), kFirstWord + nCall + 1);
  }
  EXPECT_EQ(gHost.seenCaches, (std::vector<uint32_t>{kFirstWord, kFirstWord + 1}));
  EXPECT_EQ(code.m_pIp, site);  // the caller moves past the word
}

TEST_F(ManagedCachedCallsTest, PoppedSlotsCountFromTheFirstArgument) {
  struct SCase {
    int32_t nFirstArgument;
    uint32_t nLeft;  // of the result slot and 3 arguments
  } const cases[] = {
      {1, 1},  // the arguments alone
      {0, 0},  // the result slot too
      {3, 3},  // only the last argument
      {4, 4},  // count - a + 1 = 0: nothing
      {9, 4},  // negative: nothing
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nFirstArgument);
    context.PopN(context.nStackDepth());
    PushFrame(3);
    SManagedMethod method{u"Sum", 3, u"", 0};
    ASSERT_TRUE(CallManagedStaticMethodCached(&context, cls, &method, c.nFirstArgument));
    EXPECT_EQ(context.nStackDepth(), c.nLeft);
  }
}

TEST_F(ManagedCachedCallsTest, AnInstanceCallTakesTheCurrentObjectOver) {
  context.m_CurrentObject = {kHolderManagedObject, reinterpret_cast<void*>(uintptr_t(kObject)), nullptr, nullptr};
  PushFrame(1);
  SManagedMethod method{u"Reset", 1, u"System.Int32", 0};
  ASSERT_TRUE(CallManagedMethodCached(&context, &method, 1));
  EXPECT_EQ(gHost.seenObjects, std::vector<ManagedHandle>{kObject});
  EXPECT_EQ(gHost.seenCaches, std::vector<uint32_t>{kFirstWord});
  EXPECT_EQ(context.m_CurrentObject.nKind, 0u);
  EXPECT_EQ(context.m_CurrentObject.pObject, nullptr);
  EXPECT_EQ(context.nStackDepth(), 1u);
}

TEST_F(ManagedCachedCallsTest, AnInstanceCallWithoutAManagedObjectFails) {
  PushFrame(1);
  SManagedMethod method{u"Reset", 1, u"", 0};
  EXPECT_FALSE(CallManagedMethodCached(&context, &method, 1));
  EXPECT_EQ(context.m_clError.nCode, int32_t(kErrNoManagedObject));
  EXPECT_TRUE(gHost.seenObjects.empty());
  EXPECT_EQ(context.nStackDepth(), 1u);  // the arguments are popped all the same
}

}  // namespace
