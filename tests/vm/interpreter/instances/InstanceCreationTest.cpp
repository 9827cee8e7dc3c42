// Creation, cloning and copying of class instances.
#include <gtest/gtest.h>

#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/interpreter/support/InterpreterHarness.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/interpreter/instances/InstanceCreation.h"
#include "vm/types/classes/ClassDescription.h"
#include "vm/types/classes/Instance.h"

namespace {

using namespace testclasses;

// Two classes of two integer members each.
class InstanceCreationTest : public ::testing::Test {
 protected:
  // Both classes have the same layout, A at offset 0 and B at offset 4, so a Point and a Size
  // differ only in their class; a refused copy between them is refused for that reason and not for
  // a size mismatch.
  void SetUp() override {
    for (const char16_t* pszName : {u"Point", u"Size"}) {
      CClassDescription* pClass = classes.emplace_back(NewClass(pszName));
      AddVariable(pClass, u"A", 0);
      AddVariable(pClass, u"B", 4);
      Finish(pClass);
    }
  }
  void TearDown() override {
    // Instances go before the classes, because each one points to its class description; freeing
    // the classes first would leave them with a dangling pointer.
    for (CInstance* p : instances) CInstance::Release(p, 0, nullptr, nullptr);
    Free(classes);
  }
  // Hands the test's reference over to TearDown. A null passes through unrecorded, so the caller's
  // own check reports the failed creation and TearDown has no null to release.
  CInstance* Keep(CInstance* p) { return p ? instances.emplace_back(p) : nullptr; }

  std::vector<CClassDescription*> classes;
  std::vector<CInstance*> instances;
  CInterpreterHarness h;
  CXError error;
};

TEST_F(InstanceCreationTest, ADefaultInstanceHasOneReferenceAndZeroMembers) {
  CInstance* pNew = Keep(pNewDefaultInstance(&h.context, classes[0], &error));
  ASSERT_NE(pNew, nullptr);
  EXPECT_EQ(pNew->pDescription(), classes[0]);
  EXPECT_EQ(pNew->nObjectCount(), 1);
  EXPECT_EQ(IntAt(pNew, 0), 0);
  EXPECT_EQ(pNewDefaultInstance(&h.context, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 1081);
}

TEST_F(InstanceCreationTest, ACloneHoldsACopyAndLeavesTheSourceAsItWas) {
  CInstance* pSource = Keep(NewWithInts(classes[0], 3, 4));
  CInstance* pClone = Keep(pCloneInstance(&h.context, pSource, &error));
  ASSERT_NE(pClone, nullptr);
  ASSERT_NE(pClone, pSource);
  EXPECT_EQ(pClone->pDescription(), classes[0]);
  EXPECT_EQ(std::make_pair(IntAt(pClone, 0), IntAt(pClone, 4)), std::make_pair(3, 4));
  EXPECT_EQ(pClone->nObjectCount(), 1);
  EXPECT_EQ(pSource->nObjectCount(), 1);
  EXPECT_EQ(pSource->nStorageCount(), 1) << "the lock gave its references back";
  EXPECT_EQ(pCloneInstance(&h.context, nullptr, &error), nullptr);
  EXPECT_EQ(error.nCode, 2401);
}

TEST_F(InstanceCreationTest, ACopyNeedsAUsableSourceOfTheSameClass) {
  CInstance* pSource = Keep(NewWithInts(classes[0], 5, 6));
  CInstance* pTarget = Keep(NewWithInts(classes[0], 0, 0));
  CInstance* pOther = Keep(NewWithInts(classes[1], 7, 8));
  // Source and target are the same object here, and that counts as success, not as an error.
  EXPECT_TRUE(bCopyInstance(&h.context, pSource, pSource, &error)) << "onto itself: nothing to do";
  ASSERT_TRUE(bCopyInstance(&h.context, pTarget, pSource, &error));
  EXPECT_EQ(std::make_pair(IntAt(pTarget, 0), IntAt(pTarget, 4)), std::make_pair(5, 6));
  EXPECT_FALSE(bCopyInstance(&h.context, pOther, pSource, &error));
  EXPECT_EQ(error.nCode, 2406);
  // The refused copy must not have written anything: the Size still holds its 7, not the Point's
  // 5.
  EXPECT_EQ(IntAt(pOther, 0), 7);
  EXPECT_FALSE(bCopyInstance(&h.context, pTarget, nullptr, &error));
  EXPECT_EQ(error.nCode, 2401);
  // Successful and refused copies alike must leave the object counts at one; a higher count would
  // keep an instance alive past TearDown.
  for (CInstance* p : {pSource, pTarget, pOther}) EXPECT_EQ(p->nObjectCount(), 1);
}

}  // namespace
