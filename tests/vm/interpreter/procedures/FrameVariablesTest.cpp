// The end of a frame's locals through the context's table: the class
// instances they hold are destroyed (their destructor run once), every
// local is released and the storage the code made is freed; both places
// answer 1, also for no frame, and refuse (0) a frame that still runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/interpreter/context/IExecContext.h"
#include "vm/interpreter/calls/MessageFrames.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

using namespace testclasses;

class CCountingDestructors final : public IInstanceProcedures {
 public:
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  int32_t nDestruct(CInstance*, CExecContext* pContext) noexcept override {
    ++nCalls;
    pSeen = pContext;
    return 1;
  }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return true; }
  int nCalls = 0;
  CExecContext* pSeen = nullptr;
};

using PReleaseFrame = uint32_t (IExecContext::*)(CRunningCode*) noexcept;

class FrameVariablesTest : public ::testing::TestWithParam<PReleaseFrame> {
 protected:
  void SetUp() override {
    AddVariable(m_pClass, u"X", 0);
    Finish(m_pClass);
    SetInstanceProcedures(&m_runner);
    m_type.SetDescription(m_pClass);
  }
  void TearDown() override {
    m_type.Release();
    SetInstanceProcedures(nullptr);
    Free({m_pClass});
  }
  // A local the code made (its own storage) of the type; code 37 ones
  // hold a new instance, constructed unless asked otherwise.
  CVariable* pAdopt(uint32_t i, const CValueType& type) { return pAdoptTo(m_code, i, type); }
  CVariable* pAdoptTo(CRunningCode& code, uint32_t i, const CValueType& type, bool bConstructed = true) {
    void* pStorage = std::calloc(1, 16);
    CVariable* pVariable = pAllocVariable(type, pStorage, nullptr, 0);
    CXError error;
    EXPECT_EQ(pVariable->bInitVariable(0, nullptr, &error), 1);
    if (type.nCode() == kVtClassInstance) {
      CInstance* pInstance = CInstance::pNew(m_pClass);
      EXPECT_TRUE(CObjectSlot(pStorage).bAssignUnchecked(pInstance, &m_pClass->MemberTable(), nullptr));
      CInstance::Release(pInstance, 0, nullptr, nullptr);
      if (bConstructed) MarkConstructed(*pVariable);
    }
    EXPECT_TRUE(code.bAdoptLocal(i, pVariable, pStorage));
    return pVariable;
  }
  uint32_t nRelease(CRunningCode* pFrame) { return (static_cast<IExecContext&>(h.context).*GetParam())(pFrame); }

  CClassDescription* m_pClass = NewClass(u"Order");
  CValueType m_type{kVtClassInstance, 0};
  CCountingDestructors m_runner;
  CInterpreterHarness h;
  SCodeBlock m_block{};
  CRunningCode m_code{&m_block, 3};
};

TEST_P(FrameVariablesTest, InstancesAreDestroyedAndEveryLocalReleased) {
  pAdopt(0, m_type);
  pAdopt(1, CValueType(8, 0));
  pAdopt(2, m_type);
  ASSERT_EQ(m_pClass->m_nLiveInstances.load(), 2);

  EXPECT_EQ(nRelease(&m_code), 1u);
  EXPECT_EQ(m_runner.nCalls, 2) << "one destructor per instance";
  EXPECT_EQ(m_runner.pSeen, &h.context);
  EXPECT_EQ(m_pClass->m_nLiveInstances.load(), 0);
  ASSERT_EQ(m_code.nLocalCount(), 3u) << "the places stay";
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(m_code.pLocal(i), nullptr);
    EXPECT_FALSE(m_code.bOwnsLocal(i));
  }

  EXPECT_EQ(nRelease(&m_code), 1u) << "a second release finds nothing";
  EXPECT_EQ(m_runner.nCalls, 2);
}

TEST_P(FrameVariablesTest, AnInstanceNeverConstructedGoesWithoutItsDestructor) {
  pAdoptTo(m_code, 0, m_type, false);
  pAdopt(1, m_type);
  EXPECT_EQ(nRelease(&m_code), 1u);
  EXPECT_EQ(m_runner.nCalls, 1) << "only the constructed one";
  EXPECT_EQ(m_pClass->m_nLiveInstances.load(), 0);
}

TEST_P(FrameVariablesTest, AnInstanceDestroyedBeforeRunsNoSecondDestructor) {
  CVariable* pLocal = pAdopt(0, m_type);
  void* pObject = nullptr;
  ASSERT_EQ(pLocal->nGetObjectState(&pObject, nullptr), 3);
  CInstance::Destroy(static_cast<CInstance*>(pObject), &h.context);
  ASSERT_EQ(m_runner.nCalls, 1);

  EXPECT_EQ(nRelease(&m_code), 1u);
  EXPECT_EQ(m_runner.nCalls, 1);
  EXPECT_EQ(m_pClass->m_nLiveInstances.load(), 0);
}

TEST_P(FrameVariablesTest, AnInstanceTheCallerHoldsIsNotDestroyed) {
  CRunningCode caller(&m_block, 1);
  CVariable* pArgument = pAdoptTo(caller, 0, m_type);
  m_code.SetLocal(0, pArgument);

  EXPECT_EQ(nRelease(&m_code), 1u);
  EXPECT_EQ(m_runner.nCalls, 0) << "the caller's instance stays usable";
  EXPECT_EQ(m_code.pLocal(0), nullptr);
  void* pObject = nullptr;
  EXPECT_EQ(caller.pLocal(0)->nGetObjectState(&pObject, nullptr), 3);
  EXPECT_EQ(m_pClass->m_nLiveInstances.load(), 1);
}

TEST_P(FrameVariablesTest, NoFrameAnswersOne) { EXPECT_EQ(nRelease(nullptr), 1u); }

TEST_P(FrameVariablesTest, AFrameThatStillRunsKeepsItsLocals) {
  CRunningCode caller(&m_block, 1);
  SCallSave save{nullptr, &caller, nullptr};
  pAdopt(0, m_type);
  pAdoptTo(caller, 0, m_type);
  h.context.m_pCodeInstance = &m_code;
  h.context.m_pCallSave = &save;
  for (CRunningCode* pFrame : {&m_code, &caller}) {
    EXPECT_EQ(nRelease(pFrame), 0u);
    EXPECT_NE(pFrame->pLocal(0), nullptr);
  }
  EXPECT_EQ(m_runner.nCalls, 0);
  h.context.m_pCodeInstance = nullptr;
  h.context.m_pCallSave = nullptr;
  EXPECT_EQ(nRelease(&caller), 1u) << "once it has returned";
  EXPECT_EQ(m_runner.nCalls, 1);
}

TEST_P(FrameVariablesTest, AFrameTheContextHoldsForItsHandlingKeepsItsLocals) {
  pAdopt(0, m_type);
  for (CRunningCode* CExecContext::*pHolder : {&CExecContext::m_pSavedInstance, &CExecContext::m_pHeldInstance,
                                               &CExecContext::m_pPendingException,
                                               &CExecContext::m_pPendingErrorHandler}) {
    h.context.*pHolder = &m_code;
    EXPECT_EQ(nRelease(&m_code), 0u);
    EXPECT_NE(m_code.pLocal(0), nullptr);
    h.context.*pHolder = nullptr;
  }
  EXPECT_EQ(m_runner.nCalls, 0);
}

TEST_P(FrameVariablesTest, AFramePutAsideByAMessageFrameKeepsItsLocals) {
  pAdopt(0, m_type);
  SMessageFrame message{};
  message.pCodeInstance = &m_code;
  h.context.m_pMessageFrames = &message;
  EXPECT_EQ(nRelease(&m_code), 0u);
  EXPECT_NE(m_code.pLocal(0), nullptr);
  h.context.m_pMessageFrames = nullptr;
  EXPECT_EQ(m_runner.nCalls, 0);
}

// A view of an element of a local the code made, handed out by the code (a
// queued call, a result), outlives the frame: it reads the variable set up
// afresh, and the variable and its storage go with the view.
TEST_P(FrameVariablesTest, AViewOfALocalOutlivesTheFrame) {
  CValueType type = composite::ArrayType(34, {3});
  CVariable* pLocal = pAdopt(0, type);
  type.Release();
  StoreStorage<int32_t>(static_cast<uint8_t*>(pLocal->m_pStorage) + 4, 7);
  composite::SEntry index;
  index.e.SetInt32(2);
  CXError error;
  IVariable* pView = pLocal->pGetSubElement(index, nullptr, &error);
  ASSERT_NE(pView, nullptr) << error.nCode;

  EXPECT_EQ(nRelease(&m_code), 1u);
  EXPECT_EQ(m_code.pLocal(0), nullptr);
  composite::SEntry value;
  ASSERT_TRUE(pView->bGetPropriete(&value.e, nullptr, nullptr, 0));
  EXPECT_EQ(value.e.Get<int32_t>(), 0);
  pView->Release();
}

INSTANTIATE_TEST_SUITE_P(BothPlaces, FrameVariablesTest,
                         ::testing::Values(&IExecContext::ReleaseFrameVariables,
                                           &IExecContext::ReleaseFrameVariables203));

}  // namespace
