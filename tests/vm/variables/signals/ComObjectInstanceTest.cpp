// A "COMObjet" holds an interface and whether it owns a reference on it:
// every reference it takes is given back once, on reset, reassignment or
// destruction, and never before the interface it keeps is counted.
#include <gtest/gtest.h>

#include "tests/vm/variables/signals/FakeComInterface.h"
#include "vm/types/state/StackEntry.h"
#include "vm/variables/signals/VmComObject.h"
#include "vm/variables/signals/VmGuid.h"

namespace {

using namespace comdoubles;

TEST(ComObjectInstance, ItsOwnInterfaceIsReleasedOnceWhenItGoes) {
  CFakeInterface a, b;
  CComObjectInstance* object = CComObjectInstance::pCreate();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->pInterface(), nullptr);
  EXPECT_FALSE(object->bOwns());
  a.nRefs = 1;  // the reference a creation hands over
  object->Adopt(&a);
  EXPECT_TRUE(object->bOwns());
  EXPECT_EQ(a.nRefs, 1) << "adopting takes the reference over";
  object->SetInterface(&b);
  EXPECT_EQ(a.nRefs, 0);
  EXPECT_EQ(b.nRefs, 1) << "a new interface gets a reference of its own";
  object->Reset();
  EXPECT_EQ(object->pInterface(), nullptr);
  EXPECT_EQ(b.nRefs, 0);
  object->Reset();
  object->SetInterface(&a);
  object->Release();
  EXPECT_EQ(a.nRefs, 0) << "destroyed with its interface";
  EXPECT_EQ(a.nReleases, 2);
  EXPECT_EQ(b.nReleases, 1);
}

TEST(ComObjectInstance, TheInterfaceItKeepsIsCountedBeforeTheOldOneIsReleased) {
  CFakeInterface a;
  CComObjectInstance* object = CComObjectInstance::pCreate();
  object->SetInterface(&a);
  // The interface set again, or the object assigned to itself: an interface
  // released first would be gone before it is counted again.
  object->SetInterface(&a);
  EXPECT_TRUE(object->bCopyContent(object));
  EXPECT_EQ(a.nRefs, 1);
  EXPECT_EQ(a.nReleases, 2);
  EXPECT_FALSE(a.bRevived);
  object->Release();
  EXPECT_EQ(a.nRefs, 0);
}

TEST(ComObjectInstance, AssigningSharesTheSourcesInterface) {
  const struct {
    bool sourceHasInterface;
    int32_t givenRefs;  // on the source's interface, both objects alive
  } cases[] = {{true, 2}, {false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sourceHasInterface);
    CFakeInterface held, given;
    CComObjectInstance* target = CComObjectInstance::pCreate();
    CComObjectInstance* source = CComObjectInstance::pCreate();
    target->SetInterface(&held);
    if (c.sourceHasInterface) source->SetInterface(&given);
    ASSERT_TRUE(target->bCopyContent(source));
    EXPECT_EQ(held.nRefs, 0) << "the target's own interface is released";
    EXPECT_EQ(target->pInterface(), source->pInterface());
    EXPECT_EQ(target->bOwns(), c.sourceHasInterface);
    EXPECT_EQ(given.nRefs, c.givenRefs);
    source->Release();
    target->Release();
    EXPECT_EQ(given.nRefs, 0);
    EXPECT_EQ(held.nReleases, 1);
  }
}

TEST(ComObjectInstance, OnlyAnotherComObjectIsAssignedOrFoundInASlot) {
  CFakeInterface a;
  CComObjectInstance* object = CComObjectInstance::pCreate();
  object->SetInterface(&a);
  CGuidInstance* guid = CGuidInstance::pCreate();
  EXPECT_FALSE(object->bCopyContent(guid));
  EXPECT_FALSE(object->bCopyContent(nullptr));
  EXPECT_EQ(object->pInterface(), &a) << "a refused assignment changes nothing";
  CStackEntry slot{};
  object->PutInSlot(&slot);
  EXPECT_EQ(object->nRefCount(), 2) << "the slot holds a count of its own";
  EXPECT_EQ(CComObjectInstance::pFromElement(CVmTypeInstance::pElementOfSlot(slot)), object);
  object->Release();  // the slot's count
  guid->PutInSlot(&slot);
  EXPECT_EQ(CComObjectInstance::pFromElement(CVmTypeInstance::pElementOfSlot(slot)), nullptr) << "a GUID";
  guid->Release();
  slot.SetInt32(int32_t(reinterpret_cast<uintptr_t>(object)));
  EXPECT_EQ(CVmTypeInstance::pElementOfSlot(slot), nullptr) << "an integer is no object";
  guid->Release();
  object->Release();
  EXPECT_EQ(a.nRefs, 0);
}

}  // namespace
