// The service instruction's operations on class instances and local
// variables in assembled code: an instance assigned to the current object
// and the set-up of the code's locals.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "tests/vm/variables/model/CompositeFixtures.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/variables/model/DeclaredInstance.h"
#include "vm/types/state/StackEntry.h"
#include "vm/types/variablemodel/IVariable.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

constexpr uint16_t kObjectReference = 111;

class ServiceClassOperationsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    point = testclasses::NewClass(u"Point");
    testclasses::AddVariable(point, u"x", 0);
    testclasses::Finish(point);
    other = testclasses::NewClass(u"Other");
    testclasses::AddVariable(other, u"x", 0);
    testclasses::Finish(other);
  }
  void TearDown() override {
    testclasses::Free({point, other});
    CRaisedErrorsTest::TearDown();
  }
  static int32_t nMember(CInstance* pInstance) {
    int32_t n;
    std::memcpy(&n, pInstance->pDataBase() + pInstance->pDescription()->nDataDisplacement(), sizeof n);
    return n;
  }
  static void SetMember(CInstance* pInstance, int32_t n) {
    std::memcpy(pInstance->pDataBase() + pInstance->pDescription()->nDataDisplacement(), &n, sizeof n);
  }

  CClassDescription* point = nullptr;
  CClassDescription* other = nullptr;
};

TEST_F(ServiceClassOperationsTest, InstanceOnTopIsAssignedToTheCurrentObject) {
  struct SCase {
    const char* pszWhat;
    bool bSameClass;
    const char* pszTop;  // what lies on top
    int32_t nError;
    int32_t nTargetAfter;
  } const cases[] = {
      {"same class", true, "OP_PUSH_LOCAL 1\n", 0, 5},
      {"other class", false, "OP_PUSH_LOCAL 1\n", 2406, 1},
      {"an integer on top", true, "OP_PUSH_INT32 5\n", 1149, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInstance* pTarget = CInstance::pNew(point);
    CInstance* pSource = CInstance::pNew(c.bSameClass ? point : other);
    SetMember(pTarget, 1);
    SetMember(pSource, 5);
    {
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pTarget);
      h.AddObjectLocal(kObjectReference, pSource);
      h.Load(std::string("OP_LOCAL_TO_CURRENT_OBJECT 0\n") + c.pszTop + "OP_SERVICE b:24\nOP_POP\nOP_PUSH_INT32 3\nOP_RETURN_VALUE\n",
             600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (c.nError == 0) {
        EXPECT_EQ(h.result.Get<int32_t>(), 3) << "the instance stays on top for the next instruction";
      }
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    EXPECT_EQ(nMember(pTarget), c.nTargetAfter);
    EXPECT_EQ(pTarget->nObjectCount(), 1);
    EXPECT_EQ(pSource->nObjectCount(), 1);
    CInstance::Release(pTarget, 0, nullptr, nullptr);
    CInstance::Release(pSource, 0, nullptr, nullptr);
  }
}

TEST_F(ServiceClassOperationsTest, MemberReferenceOfTheCurrentObjectReadsAndWritesTheMember) {
  struct SCase {
    const char* pszWhat;
    std::string operands;
    int32_t nError;
  } const cases[] = {
      {"plain", "b:56 t:\"x\" d:0", 0},
      {"other case", "b:56 t:\"X\" d:0", 0},
      {"qualified by the class", "b:73 t:\"Point\" d:0 t:\"x\" d:0", 0},
      {"no such member", "b:56 t:\"y\" d:0", 2405},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.pszWhat);
    gRaised = SRaised{};
    CInstance* pInstance = CInstance::pNew(point);
    SetMember(pInstance, 7);
    {
      CInterpreterHarness h;
      h.AddObjectLocal(kObjectReference, pInstance);
      h.Load("OP_LOCAL_TO_CURRENT_OBJECT 0\nOP_SERVICE " + c.operands + "\nOP_RETURN_VALUE\n", 600);
      EXPECT_EQ(h.bRun(), c.nError == 0);
      EXPECT_EQ(gRaised.nCode, c.nError);
      EXPECT_EQ(h.context.m_CurrentObject.pObject, nullptr);
      if (c.nError == 0) {
        ASSERT_EQ(h.result.nCode(), kSlotValueObject);
        auto* pMember = h.result.Get<IVariable*>();
        CStackEntry value{};
        ASSERT_TRUE(pMember->bGetPropriete(&value, &h.context, &h.context.m_clError, 0));
        EXPECT_EQ(value.Get<int32_t>(), 7);
        value.SetInt32(9);
        ASSERT_TRUE(pMember->bSetPropriete(value, &h.context, &h.context.m_clError, 0));
        EXPECT_EQ(nMember(pInstance), 9);
        h.result.Clear(&h.context);
      }
      EXPECT_EQ(h.context.nStackDepth(), 0u);
    }
    EXPECT_EQ(pInstance->nObjectCount(), 1) << "the reference and the current object were given back";
    CInstance::Release(pInstance, 0, nullptr, nullptr);
  }
}

TEST_F(ServiceClassOperationsTest, LocalsAreSetUpWhileTheDirectivesRun) {
  for (const bool bDirective : {true, false}) {
    SCOPED_TRACE(bDirective);
    CInterpreterHarness h;
    CVariable* pSetUp = h.AddLocal(kTypeInt32);
    CVariable* pLocal = h.AddObjectLocal(kTypeInt32, nullptr);  // storage not set up
    h.Load("OP_SERVICE b:10 j:@skip\nOP_PUSH_INT32 1\nOP_RETURN_VALUE\nskip:\nOP_PUSH_INT32 2\nOP_RETURN_VALUE\n", 600);
    h.code->m_bCountdownDirective = bDirective;
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(h.result.Get<int32_t>(), bDirective ? 2 : 1);
    EXPECT_EQ((pLocal->nGetFlags() & kVarStorageReady) != 0, bDirective);
    EXPECT_NE(pSetUp->nGetFlags() & kVarStorageReady, 0u);
  }
}

// A class local held by value that the code released gets an instance of
// its class again when the locals are set up, so the next assignment copies
// into it.
TEST_F(ServiceClassOperationsTest, AReleasedClassLocalHeldByValueIsSetUpWithAnInstance) {
  composite::SClass order(u"Order", 1);
  {
    CInterpreterHarness h;
    CValueType type = order.Type(37);
    CVariable* pReleased = h.AddTypedLocal(type);
    CVariable* pSource = h.AddTypedLocal(type);
    type.Release();
    CXError error;
    ASSERT_TRUE(bGiveDeclaredInstance(*pReleased, nullptr, &error));
    ASSERT_TRUE(bGiveDeclaredInstance(*pSource, nullptr, &error));
    CInstance* pFrom = CObjectSlot(pSource->m_pStorage).pInstance();
    const int32_t nValue = 31;
    std::memcpy(pFrom->pDataBase() + order.p->nDataDisplacement(), &nValue, sizeof nValue);
    h.Load("OP_RELEASE_LOCAL 0\nOP_SERVICE b:10 j:@next\nnext:\nOP_PUSH_LOCAL 1\nOP_STORE_LOCAL 0\n"
           "OP_PUSH_INT32 2\nOP_RETURN_VALUE\n",
           600);
    ASSERT_TRUE(h.bRun());
    EXPECT_EQ(gRaised.nCount, 0) << gRaised.nCode;
    EXPECT_EQ(h.result.Get<int32_t>(), 2);
    CInstance* pInstance = CObjectSlot(pReleased->m_pStorage).pInstance();
    ASSERT_NE(pInstance, nullptr);
    EXPECT_NE(pInstance, pFrom) << "the local holds an instance of its own";
    EXPECT_EQ(pInstance->pDescription(), order.p);
    EXPECT_EQ(nMember(pInstance), nValue);
    EXPECT_EQ(order.p->m_nLiveInstances.load(), 2) << "the released instance went";
  }
  EXPECT_EQ(order.p->m_nLiveInstances.load(), 0);
}

}  // namespace
