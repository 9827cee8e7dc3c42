#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/types/instances/ValueClassFixture.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "vm/interpreter/events/ActionHandlers.h"
#include "vm/interpreter/instances/DefaultMembers.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceEntry.h"
#include "vm/types/values/ConversionFailure.h"

namespace {

using namespace testclasses;

// Two classes: one of a component whose instances hold the value 42, one
// compiled class without a default member.
class DefaultMembers : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pValued = NewClass(u"Item");
    m_pValued->m_pComponentClass = &m_valueClass;
    m_pPlain = NewClass(u"Plain");
    Finish(m_pValued);
    Finish(m_pPlain);
  }
  void TearDown() override { Free({m_pValued, m_pPlain}); }

  CValueClass m_valueClass;
  CClassDescription* m_pValued = nullptr;
  CClassDescription* m_pPlain = nullptr;
};

TEST_F(DefaultMembers, AnInstanceReferenceResolvesToItsDefaultMemberOnly) {
  struct Case {
    bool bValued;
    int nResult;
    uint16_t nCodeAfter;
  } cases[] = {{true, 2, 8}, {false, 1, kSlotInstanceReference}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bValued);
    CInstance* pInstance = CInstance::pNew(c.bValued ? m_pValued : m_pPlain);
    ASSERT_NE(pInstance, nullptr);
    CStackEntry slot{};
    SetInstanceEntry(&slot, pInstance, nullptr, kSlotInstanceReference);
    CXError error;
    EXPECT_EQ(slot.nDereference(0, nullptr, &error), c.nResult);
    EXPECT_EQ(slot.nCode(), c.nCodeAfter);
    EXPECT_FALSE(error.bIsError());
    if (c.bValued) EXPECT_EQ(slot.Get<int32_t>(), 42);
    // The resolved slot gave its count of the instance back.
    EXPECT_EQ(pInstance->nObjectCount(), c.bValued ? 1 : 2);
    slot.Clear(nullptr);
    EXPECT_EQ(pInstance->nObjectCount(), 1);
    CInstance::Release(pInstance, 0, nullptr, nullptr);
  }
}

TEST_F(DefaultMembers, AClassWithoutOneReportsByTheExpectedType) {
  CInstance* pInstance = CInstance::pNew(m_pPlain);
  ASSERT_NE(pInstance, nullptr);
  const CValueType none(0, 0), text(16, 0);
  struct Case {
    const CValueType* pExpected;
    int32_t nError;
  } cases[] = {{nullptr, kErrNoDefaultMember}, {&none, kErrNoDefaultMember}, {&text, kErrConversionFailed}};
  for (const Case& c : cases) {
    CStackEntry out{};
    CXError error;
    EXPECT_FALSE(bGetDefaultMember(nullptr, pInstance, &out, c.pExpected, &error));
    EXPECT_EQ(error.nCode, c.nError);
    EXPECT_EQ(out.nCode(), 0);
  }
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
}

// A component class whose value cannot be read.
class CUnreadableClass final : public CValueClass {
 public:
  bool bReadValue(CInstance*, CStackEntry* pOut, CExecContext*, CXError* pError) noexcept override {
    pOut->SetInt32(7);  // a partial write the caller must clear
    pError->nCode = 4242;
    return false;
  }
};

TEST_F(DefaultMembers, UnusableInstancesAndRefusedReads) {
  CStackEntry out{};
  CXError error;
  EXPECT_FALSE(bGetDefaultMember(nullptr, nullptr, &out, nullptr, &error));
  EXPECT_EQ(error.nCode, 3301);

  CUnreadableClass unreadable;
  m_pValued->m_pComponentClass = &unreadable;
  CInstance* pInstance = CInstance::pNew(m_pValued);
  ASSERT_NE(pInstance, nullptr);
  CStackEntry slot{};
  SetInstanceEntry(&slot, pInstance, nullptr, kSlotInstanceReference);
  CXError readError;
  EXPECT_EQ(slot.nDereference(0, nullptr, &readError), 0);
  EXPECT_EQ(readError.nCode, 4242);
  EXPECT_EQ(pEntryInstance(slot), pInstance);  // the slot still holds the instance
  slot.Clear(nullptr);
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
}

// A component class whose instances take a 32-bit integer as their value
// and refuse any other.
class CWritableClass final : public CValueClass {
 public:
  bool bWriteValue(CInstance*, const CStackEntry& source, CExecContext*, CXError* pError) noexcept override {
    ++nWrites;
    if (source.nCode() != 8) {
      pError->nCode = 4243;
      return false;
    }
    value = source.Get<int32_t>();
    return true;
  }
  int nWrites = 0;
};

TEST_F(DefaultMembers, TheDefaultMemberIsAssignedOrTheAssignmentRefused) {
  CWritableClass writable;
  m_pValued->m_pComponentClass = &writable;
  CInstance* pValued = CInstance::pNew(m_pValued);
  CInstance* pPlain = CInstance::pNew(m_pPlain);
  ASSERT_TRUE(pValued && pPlain);
  CStackEntry number{}, wide{};
  number.SetInt32(9);
  wide.SetInt64(9);
  struct Case {
    CInstance* pInstance;
    const CStackEntry* pSource;
    bool bDone;
    int32_t nError;
    int32_t nValueAfter;
    int nWrites;
  } const cases[] = {
      {pValued, &number, true, 0, 9, 1},
      {pValued, &wide, false, 4243, 42, 1},  // refused by the class, its error kept
      {pPlain, &number, false, kErrNoDefaultMember, 42, 0},
      {nullptr, &number, false, 3301, 42, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    writable.value = 42;
    writable.nWrites = 0;
    CXError error;
    EXPECT_EQ(bSetDefaultMember(nullptr, c.pInstance, *c.pSource, &error), c.bDone);
    EXPECT_EQ(error.nCode, c.nError);
    EXPECT_EQ(writable.value, c.nValueAfter);
    EXPECT_EQ(writable.nWrites, c.nWrites);
  }
  // Without an error object the refusal is silent.
  EXPECT_FALSE(bSetDefaultMember(nullptr, pPlain, number, nullptr));
  EXPECT_EQ(pValued->nObjectCount(), 1);
  EXPECT_EQ(pPlain->nObjectCount(), 1);
  CInstance::Release(pValued, 0, nullptr, nullptr);
  CInstance::Release(pPlain, 0, nullptr, nullptr);
}

// With a context, the default member is read and assigned along its action
// chain: a member in front sees each request, with no descriptor, and the
// refusal of the class comes back through it.
class CCountingMembers final : public IActionHandler {
 public:
  uint32_t GetMember(CExecContext* p, SActionRequest* pRequest) noexcept override {
    ++nReads;
    bDescriptorless = bDescriptorless && reinterpret_cast<SActionParams*>(pRequest)->p[1] == 0;
    return pContextActionHandler()->GetMember(p, pRequest);
  }
  uint32_t SetMember(CExecContext* p, SActionRequest* pRequest) noexcept override {
    ++nWrites;
    bDescriptorless = bDescriptorless && reinterpret_cast<SActionParams*>(pRequest)->p[1] == 0;
    return pContextActionHandler()->SetMember(p, pRequest);
  }
  int nReads = 0, nWrites = 0;
  bool bDescriptorless = true;
};

TEST_F(DefaultMembers, AContextSendsTheAccessAlongItsChain) {
  CWritableClass writable;
  m_pValued->m_pComponentClass = &writable;
  CInstance* pInstance = CInstance::pNew(m_pValued);
  ASSERT_NE(pInstance, nullptr);
  CInterpreterHarness h;
  CCountingMembers counting;
  h.context.m_pActionHandlers = &counting;
  h.context.m_nActionFlags |= kActionFilterInPlace;
  CStackEntry number{}, wide{}, out{};
  number.SetInt32(9);
  wide.SetInt64(9);
  CXError error;
  EXPECT_TRUE(bSetDefaultMember(&h.context, pInstance, number, &error));
  EXPECT_FALSE(bSetDefaultMember(&h.context, pInstance, wide, &error));
  EXPECT_EQ(error.nCode, 4243) << "the class's refusal";
  ASSERT_TRUE(bGetDefaultMember(&h.context, pInstance, &out, nullptr, &error));
  EXPECT_EQ(out.Get<int32_t>(), 9);
  EXPECT_EQ(counting.nWrites, 2);
  EXPECT_EQ(counting.nReads, 1);
  EXPECT_TRUE(counting.bDescriptorless);
  h.context.m_pActionHandlers = nullptr;
  out.Clear(nullptr);
  EXPECT_EQ(pInstance->nObjectCount(), 1);
  CInstance::Release(pInstance, 0, nullptr, nullptr);
}

}  // namespace
