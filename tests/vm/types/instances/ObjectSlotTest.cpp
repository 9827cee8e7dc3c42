/*
 * Checks how CObjectSlot takes, keeps and gives back an instance as it is assigned, reassigned and
 * emptied. A slot keeps an instance, the member table node it is seen through, and flags; an
 * ordinary slot takes an object count and a storage count, a weak one just the storage count.
 * bAssign checks the class and the flags, while bAssignUnchecked is handed its node. The tests
 * follow the counts and each class's live counter, and must empty the slot before TearDown frees
 * the classes.
 */
#include "vm/types/instances/ObjectSlot.h"

#include <gtest/gtest.h>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"

using namespace testclasses;

namespace {

// Car derives from Vehicle, while Invoice shares no base with them and so is what a Vehicle slot
// must refuse.
class ObjectSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = NewClass(u"Vehicle");
    AddVariable(base, u"Wheels", 0);
    Finish(base);
    derived = NewClass(u"Car", {base});
    AddVariable(derived, u"Doors", 0);
    Finish(derived);
    unrelated = NewClass(u"Invoice");
    Finish(unrelated);
  }
  void TearDown() override { Free({derived, base, unrelated}); }

  uint8_t bytes[CObjectSlot::kSize + 1] = {};
  // An odd address: the slot assumes no alignment.
  CObjectSlot slot{bytes + 1};
  CClassDescription* base = nullptr;
  CClassDescription* derived = nullptr;
  CClassDescription* unrelated = nullptr;
};

TEST_F(ObjectSlotTest, DerivedInstanceIsSeenThroughTheBaseNode) {
  CInstance* car = CInstance::pNew(derived);
  CXError error;
  ASSERT_TRUE(slot.bAssign(base, nullptr, car, nullptr, &error));
  EXPECT_EQ(slot.pInstance(), car);
  // The node is the Vehicle entry inside Car's own table, neither Car's table as a whole nor the
  // separate table of Vehicle.
  EXPECT_EQ(slot.pNode(), derived->MemberTable().pFindNode(base));
  EXPECT_NE(slot.pNode(), &derived->MemberTable());
  EXPECT_EQ(car->nObjectCount(), 2);
  EXPECT_EQ(car->nStorageCount(), 2);
  CInstance::Release(car, 0, nullptr, nullptr);
  ASSERT_TRUE(slot.bAssign(base, nullptr, nullptr, nullptr, &error));
  EXPECT_EQ(slot.pInstance(), nullptr);
  EXPECT_EQ(slot.pNode(), nullptr);
  EXPECT_EQ(derived->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectSlotTest, UnrelatedClassIsRefusedAndTheSlotKeepsItsObject) {
  CInstance* car = CInstance::pNew(derived);
  CInstance* invoice = CInstance::pNew(unrelated);
  CXError error;
  ASSERT_TRUE(slot.bAssign(base, nullptr, car, nullptr, &error));
  // The refusal comes before any count moves: the invoice stays at 1 and the car at 2, one for the
  // test and one for the slot.
  EXPECT_FALSE(slot.bAssign(base, nullptr, invoice, nullptr, &error));
  EXPECT_EQ(error.nCode, 2406);
  EXPECT_EQ(slot.pInstance(), car);
  EXPECT_EQ(invoice->nObjectCount(), 1);
  EXPECT_EQ(car->nObjectCount(), 2);
  CInstance::Release(invoice, 0, nullptr, nullptr);
  CInstance::Release(car, 0, nullptr, nullptr);
  slot.bAssignUnchecked(nullptr, nullptr, nullptr);
  EXPECT_EQ(derived->m_nLiveInstances.load(), 0);
  EXPECT_EQ(unrelated->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectSlotTest, ReassigningTheHeldInstanceKeepsItAlive) {
  CInstance* car = CInstance::pNew(derived);
  slot.bAssignUnchecked(car, &derived->MemberTable(), nullptr);
  CInstance::Release(car, 0, nullptr, nullptr);  // the slot is now the only holder
  // The slot holds the only count. Dropping it before taking the new one would reach 0 and destroy
  // the very instance being assigned.
  ASSERT_TRUE(slot.bAssign(derived, nullptr, car, nullptr, nullptr));
  ASSERT_EQ(derived->m_nLiveInstances.load(), 1);
  EXPECT_EQ(car->nObjectCount(), 1);
  EXPECT_EQ(car->nFlags() & kInstanceDestroyed, 0u);
  slot.bAssignUnchecked(nullptr, nullptr, nullptr);
  EXPECT_EQ(derived->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectSlotTest, WeakSlotHoldsOnlyTheMemory) {
  slot.SetFlags(kSlotWeak);
  CInstance* car = CInstance::pNew(derived);
  ASSERT_TRUE(slot.bAssign(nullptr, nullptr, car, nullptr, nullptr));
  EXPECT_EQ(slot.pNode(), &derived->MemberTable());
  EXPECT_EQ(car->nObjectCount(), 1);
  EXPECT_EQ(car->nStorageCount(), 2);
  CInstance::Release(car, 0, nullptr, nullptr);  // last strong count: destroyed, memory kept
  EXPECT_NE(car->nFlags() & kInstanceDestroyed, 0u);
  // The live counter follows the memory, not the object's life: it stays at 1 after destruction
  // and falls once the weak slot gives up the storage count.
  EXPECT_EQ(derived->m_nLiveInstances.load(), 1);
  slot.bAssignUnchecked(nullptr, nullptr, nullptr);
  EXPECT_EQ(derived->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectSlotTest, FixedSlotOnlyAcceptsEmptying) {
  CInstance* first = CInstance::pNew(derived);
  // Filled before the flag is set, because a fixed slot refuses any instance through bAssign.
  slot.bAssignUnchecked(first, &derived->MemberTable(), nullptr);
  slot.SetFlags(kSlotFixed);
  CInstance* second = CInstance::pNew(derived);
  CXError error;
  EXPECT_FALSE(slot.bAssign(derived, nullptr, second, nullptr, &error));
  EXPECT_EQ(error.nCode, 2426);
  EXPECT_EQ(slot.pInstance(), first);
  CInstance::Release(second, 0, nullptr, nullptr);

  // Emptying destroys the old object although the test still holds a count.
  first->AddRef();
  ASSERT_TRUE(slot.bAssign(derived, nullptr, nullptr, nullptr, &error));
  EXPECT_EQ(slot.pInstance(), nullptr);
  EXPECT_NE(first->nFlags() & kInstanceDestroyed, 0u);
  // Destruction does not settle the counts still held: one Release answers pNew, the other the
  // AddRef above.
  CInstance::Release(first, 0, nullptr, nullptr);
  CInstance::Release(first, 0, nullptr, nullptr);
  EXPECT_EQ(derived->m_nLiveInstances.load(), 0);
}

}  // namespace
