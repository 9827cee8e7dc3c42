// The instances attached to the running code's own object, through the
// service instruction in assembled code: the only one, their array, their
// count and the one at a position, with the references they take.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/instances/AttachedInstances.h"
#include "vm/interpreter/slots/ObjectHolder.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/arrays/Array.h"

namespace {

class AttachedInstancesTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    shape = testclasses::NewClass(u"Shape");
    testclasses::Finish(shape);
    owner = CInstance::pNew(shape);
    for (CInstance*& part : parts) part = CInstance::pNew(shape);
  }
  void TearDown() override {
    CInstance::Release(owner, 0, nullptr, nullptr);
    for (CInstance* part : parts) CInstance::Release(part, 0, nullptr, nullptr);
    testclasses::Free({shape});
    CRaisedErrorsTest::TearDown();
  }
  void Attach(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(bAttachInstance(owner, parts[i]));
  }
  // Runs the code with the owner as the running code's own object.
  bool bRun(CInterpreterHarness& h, const std::string& text, bool bWithSelf = true) {
    h.Load(text, 600);
    h.context.m_SelfValue = bWithSelf ? SObjectHolder{kHolderClassInstance, owner, nullptr, nullptr} : SObjectHolder{};
    h.context.m_pSelfCode = h.code.get();
    const bool bDone = h.bRun();
    h.context.m_SelfValue = SObjectHolder{};
    return bDone;
  }
  CInstance* pResultInstance(const CInterpreterHarness& h) { return h.result.Get<CInstance*>(); }

  CClassDescription* shape = nullptr;
  CInstance* owner = nullptr;
  CInstance* parts[3] = {};
};

TEST_F(AttachedInstancesTest, CountFollowsTheList) {
  struct SCase {
    int nAttached;
    bool bWithSelf;
    int32_t nCount;
  } const cases[] = {{0, true, 0}, {1, true, 1}, {3, true, 3}, {3, false, 0}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAttached);
    TearDown();
    SetUp();
    Attach(c.nAttached);
    CInterpreterHarness h;
    ASSERT_TRUE(bRun(h, "OP_SERVICE b:84\nOP_RETURN_VALUE\n", c.bWithSelf));
    EXPECT_EQ(h.result.Get<int32_t>(), c.nCount);
    EXPECT_EQ(gRaised.nCount, 0);
  }
}

TEST_F(AttachedInstancesTest, OnlyInstanceIsPushedOrReported) {
  struct SCase {
    int nAttached;
    int32_t nError;
  } const cases[] = {{0, 2430}, {1, 0}, {2, 2431}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nAttached);
    TearDown();
    SetUp();
    Attach(c.nAttached);
    {
      CInterpreterHarness h;
      bRun(h, "OP_SERVICE b:82\nOP_RETURN_VALUE\n");
      EXPECT_EQ(gRaised.nCode, c.nError);
      if (c.nError == 0) {
        EXPECT_EQ(pResultInstance(h), parts[0]);
        EXPECT_EQ(parts[0]->nObjectCount(), 3);  // the test's, the list's, the result's
        h.result.Clear(&h.context);
      }
    }
    EXPECT_EQ(parts[0]->nObjectCount(), c.nAttached ? 2 : 1);
  }
}

TEST_F(AttachedInstancesTest, SelectionTakesOneBasedPositions) {
  Attach(3);
  struct SCase {
    int32_t nIndex;
    int32_t nError;
  } const cases[] = {{0, 2304}, {1, 0}, {3, 0}, {4, 2304}, {-1, 2304}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nIndex);
    gRaised = SRaised{};
    CInterpreterHarness h;
    bRun(h, "OP_PUSH_INT32 " + std::to_string(c.nIndex) + "\nOP_SERVICE b:85\nOP_RETURN_VALUE\n");
    EXPECT_EQ(gRaised.nCode, c.nError);
    if (c.nError == 0) {
      EXPECT_EQ(pResultInstance(h), parts[c.nIndex - 1]);
      h.result.Clear(&h.context);
    }
    EXPECT_EQ(h.context.nStackDepth(), 0u);
  }
  for (CInstance* part : parts) EXPECT_EQ(part->nObjectCount(), 2);
}

TEST_F(AttachedInstancesTest, SelectionWithoutAListIsReported) {
  CInterpreterHarness h;
  bRun(h, "OP_PUSH_INT32 1\nOP_SERVICE b:85\nOP_RETURN_VALUE\n");
  EXPECT_EQ(gRaised.nCode, 2430);
}

TEST_F(AttachedInstancesTest, ArrayHoldsEachInstanceInOrder) {
  for (int nAttached : {0, 3}) {
    SCOPED_TRACE(nAttached);
    TearDown();
    SetUp();
    Attach(nAttached);
    {
      CInterpreterHarness h;
      ASSERT_TRUE(bRun(h, "OP_SERVICE b:83\nOP_RETURN_VALUE\n")) << gRaised.nCode;
      ASSERT_EQ(h.result.nCode(), kVtDynamicArray);
      auto* pArray = h.result.Get<CArray*>();
      ASSERT_EQ(pArray->nCount(), uint32_t(nAttached));
      for (int i = 0; i < nAttached; ++i) {
        CStackEntry element{};
        ASSERT_TRUE(pArray->bGetElementValue(uint32_t(i), &element, &h.context, &h.context.m_clError));
        EXPECT_EQ(element.Get<CInstance*>(), parts[i]);
        if (element.m_nOwns) element.Clear(&h.context);
        EXPECT_EQ(parts[i]->nObjectCount(), 3);  // the test's, the list's, the array's
      }
      h.result.Clear(&h.context);
    }
    for (int i = 0; i < nAttached; ++i) EXPECT_EQ(parts[i]->nObjectCount(), 2);
  }
}

TEST_F(AttachedInstancesTest, DestroyingTheOwnerGivesTheReferencesBack) {
  Attach(2);
  CInstance::Release(owner, 0, nullptr, nullptr);
  owner = CInstance::pNew(shape);
  EXPECT_EQ(parts[0]->nObjectCount(), 1);
  EXPECT_EQ(parts[1]->nObjectCount(), 1);
}

}  // namespace
