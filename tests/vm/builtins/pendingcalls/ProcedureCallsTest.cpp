#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "vm/Source/StackEntry.h"
#include "vm/builtins/pendingcalls/ProcedureCalls.h"

namespace {

struct CCountedInstance : IValueInterface {
  int32_t AddRef() noexcept override { return ++nRefs; }
  int32_t Release() noexcept override { return --nRefs; }
  int32_t nRefs = 1;
};

struct CTellingList : CProcedureCallList {
  void OnCallDestroyed(CProcedureCall&) noexcept override { ++nTold; }
  int nTold = 0;
};

TEST(ProcedureCallsTest, ObjectsLiveInTheirOwnersListUntilTheirLastReference) {
  CTellingList owner;
  CProcedureCall* pPlain = InitProcedureCall(&owner, 0);
  CProcedureCall* pMarked = InitProcedureCall(&owner, kCallOptionMarkCopy);
  EXPECT_EQ(pPlain->nFlags(), 1u);
  EXPECT_EQ(pMarked->nFlags(), 5u);
  ASSERT_EQ(owner.nCount(), 2u);
  pMarked->AddRef();
  pMarked->SetFlags(pMarked->nFlags() | kCallTellContext);
  pMarked->Release();
  EXPECT_EQ(owner.nCount(), 2u) << "one reference left";
  pMarked->Release();
  EXPECT_EQ(owner.nCount(), 1u);
  EXPECT_EQ(owner.nTold, 1);
  pPlain->Release();
  EXPECT_EQ(owner.nCount(), 0u);
  EXPECT_EQ(owner.nTold, 1) << "told only when asked";
  InitProcedureCall(nullptr, 0)->Release();
}

TEST(ProcedureCallsTest, BindingCopiesTheArgumentsAndACopyCarriesNone) {
  CProcedureCallList owner;
  CCountedInstance instance;
  CProcedureCall* pCall = InitProcedureCall(&owner, 0);
  pCall->SetInstance(&instance);
  pCall->words[2] = 9;
  pCall->SetFlags(pCall->nFlags() | kCallInherited);
  CRefString text;
  text.nAssignWideZ(u"argument");
  CStackEntry arguments[2] = {};
  arguments[0].SetInt32(4);
  arguments[1].SetString(text);
  int procedure = 0;
  ASSERT_TRUE(bBindProcedureCall(*pCall, &procedure, 3, 2, arguments, 17, nullptr));
  arguments[1].Clear(nullptr);
  ASSERT_EQ(pCall->Arguments().size(), 2u);
  EXPECT_EQ(pCall->Arguments()[0].Get<int32_t>(), 4);
  CRefString kept;
  ASSERT_EQ(pCall->Arguments()[1].nToRefString(&kept, 0), 0);
  EXPECT_EQ(std::u16string(kept.pszGet()), u"argument") << "the copy holds its own reference";
  EXPECT_EQ(pCall->nStackPosition(), 17u);
  EXPECT_EQ(pCall->nValue(), 3);

  CProcedureCall* pCopy = CopyProcedureCall(&owner, *pCall);
  EXPECT_TRUE(pCopy->Arguments().empty());
  EXPECT_EQ(pCopy->pProcedure(), &procedure);
  EXPECT_EQ(pCopy->words[2], 9u);
  EXPECT_EQ(pCopy->nFlags(), kCallAlwaysSet | kCallCopy | kCallInherited);
  EXPECT_EQ(instance.nRefs, 3);
  pCopy->Release();
  pCall->Release();
  EXPECT_EQ(instance.nRefs, 1);
}

TEST(ProcedureCallsTest, ObjectsReleasedOnOtherThreadsUnlinkThemselves) {
  CProcedureCallList owner;
  std::vector<CProcedureCall*> calls;
  for (int i = 0; i < 400; ++i)
    calls.push_back(InitProcedureCall(&owner, 0));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (size_t i = size_t(t); i < calls.size(); i += 4)
        calls[i]->Release();
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(owner.nCount(), 0u);
}

}  // namespace
