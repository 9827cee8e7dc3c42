// The service instruction's new empty dynamic object (sub-operation 93) in
// assembled code: an object reference to the instance of a new object root
// that holds the only count on its root, and the failure when no instance
// can stand for the root.
#include <gtest/gtest.h>

#include <string>

#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/interpreter/support/RaisedErrors.h"
#include "vm/types/classes/Instance.h"
#include "vm/variables/instancevalues/VariantHost.h"
#include "vm/variables/instancevalues/VariantMember.h"
#include "vm/variables/instancevalues/VariantNodeClass.h"

namespace {

class ServiceDynamicObjectsTest : public CRaisedErrorsTest {
 protected:
  void SetUp() override {
    CRaisedErrorsTest::SetUp();
    InstallVariantNodeHost();
  }
  void TearDown() override {
    InstallVariantNodeHost();
    CRaisedErrorsTest::TearDown();
  }
};

TEST_F(ServiceDynamicObjectsTest, ANewEmptyObjectIsPushedAsAnObjectReference) {
  gRaised = SRaised{};
  CInterpreterHarness h;
  h.Load("OP_SERVICE b:93\nOP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  ASSERT_EQ(h.result.nKind(), CInstance::kInstanceTypeCode);
  CInstance* pInstance = h.result.pGetInstance();
  ASSERT_NE(pInstance, nullptr);
  EXPECT_EQ(pInstance->pDescription(), pVariantMemberClass());
  EXPECT_EQ(pInstance->nObjectCount(), 1) << "the result slot holds the only count";
  CVariantMember* pRoot = pVariantHost()->pNodeOfInstance(pInstance);
  ASSERT_NE(pRoot, nullptr);
  EXPECT_EQ(pRoot->nRefCount(), 1) << "the instance holds the root, the maker's count is dropped";
  EXPECT_EQ(pRoot->pParent(), nullptr);
  EXPECT_EQ(pRoot->nChildCount(), 0);
  EXPECT_EQ(pRoot->nFlags(), uint32_t(kVariantHasMembers)) << "an empty object, not an empty value";
  h.result.Clear(&h.context);
}

// A popped object is released with its root (the run under the leak
// checker finds what is kept).
TEST_F(ServiceDynamicObjectsTest, APoppedObjectIsReleased) {
  gRaised = SRaised{};
  CInterpreterHarness h;
  h.Load("OP_SERVICE b:93\nOP_POP\nOP_PUSH_INT32 7\nOP_RETURN_VALUE\n", 600);
  ASSERT_TRUE(h.bRun()) << gRaised.nCode;
  EXPECT_EQ(h.context.nStackDepth(), 0u);
  EXPECT_EQ(h.result.Get<int32_t>(), 7);
}

// Without the class that stands for object roots nothing is pushed: 1063, raised.
TEST_F(ServiceDynamicObjectsTest, NoInstanceForTheRootIsRaised) {
  SetVariantHost(nullptr);
  gRaised = SRaised{};
  CInterpreterHarness h;
  h.Load("OP_SERVICE b:93\nOP_RETURN_VALUE\n", 600);
  EXPECT_FALSE(h.bRun());
  EXPECT_EQ(gRaised.nCode, 1063);
  EXPECT_EQ(h.context.nStackDepth(), 0u);
}

}  // namespace
