#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "common/strings/CRefString.h"
#include "common/values/CTypedValue.h"
#include "tests/vm/Source/InterpreterHarness.h"
#include "tests/vm/Source/ProcedureProject.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/Source/ExecContext.h"
#include "vm/Source/StackEntry.h"
#include "vm/builtins/pendingcalls/ProcedureCalls.h"
#include "vm/types/classes/Instance.h"

namespace {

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
  CClassDescription* pShape = testclasses::NewClass(u"Shape");
  testclasses::Finish(pShape);
  CInstance* pInstance = CInstance::pNew(pShape);
  CProcedureCall* pCall = InitProcedureCall(&owner, 0);
  pCall->SetInstance(SObjectHolder{kHolderClassInstance, pInstance, nullptr, nullptr});
  EXPECT_EQ(pInstance->nObjectCount(), 2);
  pCall->words[2] = 9;
  pCall->SetFlags(pCall->nFlags() | kCallInherited);
  CRefString text;
  text.nAssignWideZ(u"argument");
  CStackEntry arguments[2] = {};
  arguments[0].SetInt32(4);
  arguments[1].SetString(text);
  auto* pProcedure = reinterpret_cast<CCodeEntry*>(&arguments[0]);  // only compared
  ASSERT_TRUE(bBindProcedureCall(*pCall, pProcedure, 3, 2, arguments, 17, nullptr));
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
  EXPECT_EQ(pCopy->pProcedure(), pProcedure);
  EXPECT_EQ(pCopy->Callback().pProcedure, pProcedure);
  EXPECT_EQ(pCopy->Instance().pObject, pInstance);
  EXPECT_EQ(pCopy->words[2], 9u);
  EXPECT_EQ(pCopy->nFlags(), kCallAlwaysSet | kCallCopy | kCallInherited);
  EXPECT_EQ(pInstance->nObjectCount(), 3);
  pCopy->Release();
  pCall->Release();
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  testclasses::Free({pShape});
}

// A method named on the running call's object keeps that object, counted,
// as the instance it is called on; a plain procedure has none.
TEST(ProcedureCallsTest, AMethodNamedOnTheCurrentObjectKeepsTheObject) {
  constexpr uint32_t kShape = 40, kTriple = 7;
  sourcetest::CProcedureProject project;
  sourcetest::SProcedureSpec triple;
  triple.name = u"Triple";
  triple.owner = u"Shape";
  triple.nObjectLow = kShape;
  triple.nCodeId = kTriple;
  triple.text = "OP_RETURN\n";
  project.Add(triple);
  sourcetest::SProcedureSpec solo = triple;
  solo.name = u"Solo";
  solo.owner = u"";
  solo.nObjectLow = 12;
  solo.nCodeId = 0x00010001;
  project.Add(solo);
  ASSERT_TRUE(project.bBuild());
  CInterpreterHarness h;
  project.Attach(h.context);
  CClassDescription* pShape = testclasses::NewClass(u"Shape");
  pShape->m_nCodeId = kShape;
  testclasses::AddMethod(pShape, u"Triple", kTriple);
  testclasses::Finish(pShape);
  CInstance* pObject = CInstance::pNew(pShape);
  h.context.m_SelfValue = SObjectHolder{kHolderClassInstance, pObject, nullptr, nullptr};

  CXError error;
  CProcedureCall* pMethod = pProcedureCallByName(&h.context, u":Triple", &error);
  ASSERT_NE(pMethod, nullptr) << error.nCode;
  EXPECT_EQ(pMethod->pProcedure()->nCodeId, kTriple);
  EXPECT_EQ(pMethod->Callback().pending.pObject, pObject);
  EXPECT_EQ(pObject->nObjectCount(), 2);
  CProcedureCall* pPlain = pProcedureCallByName(&h.context, u"Solo", &error);
  ASSERT_NE(pPlain, nullptr) << error.nCode;
  EXPECT_EQ(pPlain->Instance().nKind, 0);
  pPlain->Release();
  pMethod->Release();
  EXPECT_EQ(pObject->nObjectCount(), 1);

  EXPECT_EQ(pProcedureCallByName(&h.context, u"Nowhere", &error), nullptr);
  EXPECT_EQ(error.nCode, 1027);
  EXPECT_FALSE(h.context.m_clError.bIsError()) << "the context's own error is left clear";
  h.context.m_SelfValue = SObjectHolder{};
  CInstance::Release(pObject, 0, nullptr, nullptr);
  testclasses::Free({pShape});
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
