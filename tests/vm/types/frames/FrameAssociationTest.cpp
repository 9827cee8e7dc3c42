// Class instances bound by reference to a parameter with the association
// attribute: associated with the call's owner for the time of the call;
// call owner serials and names; lookups skip undefined locals.
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/frames/CallOwner.h"
#include "vm/types/frames/FrameAllocator.h"
#include "vm/types/frames/ProcFrame.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/variablemodel/Variable.h"

namespace {

// The caller's variable and the parameter descriptor both use this type, so the binding compares
// like with like. No class description is set on it.
const CValueType kObject(37, 0);

// Keeps one instance alive through two holds: the reference from pNew, and the count taken when
// the instance is put into slot. The caller's variable works directly on slot, so it has to go
// before slot is emptied, and the class has to outlast the instance.
class FrameAssociation : public testing::Test {
 protected:
  void SetUp() override {
    item = testclasses::NewClass(u"Item");
    testclasses::Finish(item);
    instance = CInstance::pNew(item);
    ASSERT_NE(nullptr, instance);
    ASSERT_TRUE(CObjectSlot(slot).bAssignUnchecked(instance, &item->MemberTable(), nullptr));
    caller = pAllocVariable(kObject, slot, nullptr, 0);
    association.reset(testattributes::MakeList({{kAttrAssociation, u""}}));
  }
  void TearDown() override {
    caller->Release();
    // Assigning null empties the slot and gives up its hold, which leaves the reference from pNew
    // as the fixture's last one.
    CObjectSlot(slot).bAssignUnchecked(nullptr, nullptr, nullptr);
    CInstance::Release(instance, 0, nullptr, nullptr);
    testclasses::Free({item});
  }

  // The descriptor only points at the attribute list, which the fixture keeps; null stands for a
  // parameter without attributes.
  SParameterDescriptor Parameter(const CAttributeList* pAttributes) const {
    SParameterDescriptor d{u"o", u"o", 1, 37, 12, kObject, kParamByReference, 0, nullptr};
    d.pAttributes = pAttributes;
    return d;
  }
  // Binds the caller's variable by reference in a new frame.
  bool bBind(CProcFrame& frame, const CAttributeList* pAttributes, CCallOwner& owner, CXError* pError) {
    // The frame is allocated before the binding is tried, so the test has to release it with the
    // same allocator even when bBind returns false.
    EXPECT_TRUE(frame.bAllocate(1, 16, nullptr, 0, 0, allocator, pError));
    CStackEntry reference;
    SetVariableSlot(&reference, caller, kSlotVariableRef);
    const bool bOk = frame.bBindParameter(Parameter(pAttributes), 0, &reference, nullptr, 0, pError, &owner);
    // The entry is needed for the binding only; the frame still answers with the caller's variable
    // after it is cleared.
    reference.Clear(nullptr);
    return bOk;
  }

  CClassDescription* item = nullptr;
  CInstance* instance = nullptr;
  uint8_t slot[CObjectSlot::kSize] = {};
  CVariable* caller = nullptr;
  std::unique_ptr<CAttributeList> association;
  CFrameAllocator allocator;
};

TEST_F(FrameAssociation, HeldForTheCallAndUndoneAtRelease) {
  CCallOwner owner(nullptr, kCallOwnerCall, u"Project", u"Proc");
  CProcFrame frame;
  CXError error;
  ASSERT_TRUE(bBind(frame, association.get(), owner, &error));
  // Binding by reference makes the caller's own variable the local, not a copy of it.
  EXPECT_EQ(caller, frame.pLocal(0));
  EXPECT_EQ(owner.nSerial(), instance->nAssociation());
  frame.Release(allocator);
  EXPECT_EQ(0u, instance->nAssociation());
}

TEST_F(FrameAssociation, WithoutTheAttributeNothingIsAssociated) {
  CCallOwner owner(nullptr, kCallOwnerCall, u"Project", u"Proc");
  CProcFrame frame;
  ASSERT_TRUE(bBind(frame, nullptr, owner, nullptr));
  EXPECT_EQ(0u, instance->nAssociation());
  frame.Release(allocator);
}

TEST_F(FrameAssociation, AnAssociationMadeOutsideTheCallIsKept) {
  CCallOwner owner(nullptr, kCallOwnerCall, u"Project", u"Proc");
  CCallOwner other(nullptr, kCallOwnerCall, u"Project", u"Other");
  // The same owner's outer call made it: the inner call leaves it in place.
  {
    // Made before the frame exists, so the frame finds its own owner's serial already there.
    // Release must then not clear it, or the outer call would lose its association when the inner
    // one ends.
    ASSERT_TRUE(instance->SetAssociation(owner.nSerial(), nullptr));
    CProcFrame frame;
    ASSERT_TRUE(bBind(frame, association.get(), owner, nullptr));
    frame.Release(allocator);
    EXPECT_EQ(owner.nSerial(), instance->nAssociation());
  }
  // Another owner holds it: the binding is refused and nothing changes.
  {
    // The instance still carries the first owner's serial from the block above, so it is cleared
    // before the other owner takes it.
    instance->ClearAssociation();
    ASSERT_TRUE(instance->SetAssociation(other.nSerial(), nullptr));
    CProcFrame frame;
    CXError error;
    EXPECT_FALSE(bBind(frame, association.get(), owner, &error));
    EXPECT_EQ(2432, error.nCode);
    // Releasing after a refused binding must undo nothing, since this frame made no association.
    frame.Release(allocator);
    EXPECT_EQ(other.nSerial(), instance->nAssociation());
  }
}

TEST_F(FrameAssociation, UndoneOnTheInstanceBoundEvenWhenTheVariableHoldsAnotherByThen) {
  CCallOwner owner(nullptr, kCallOwnerCall, u"Project", u"Proc");
  // Taken while the slot holds the instance, so the slot's own count is included.
  const int32_t nStorageCount = instance->nStorageCount();
  CProcFrame frame;
  ASSERT_TRUE(bBind(frame, association.get(), owner, nullptr));
  // The callee stores a second instance, associated elsewhere, into the
  // caller's variable and lets the first go.
  CInstance* second = CInstance::pNew(item);
  // A value that is neither 0 nor this owner's serial: if Release followed the variable to its
  // present content, the change would show on the second instance.
  ASSERT_TRUE(second->SetAssociation(owner.nSerial() + 1000, nullptr));
  // Replacing the slot's content drops its count on the first instance. The reference from pNew
  // keeps that instance alive, so it can still be examined after the release.
  ASSERT_TRUE(CObjectSlot(slot).bAssignUnchecked(second, &item->MemberTable(), nullptr));
  frame.Release(allocator);
  EXPECT_EQ(0u, instance->nAssociation());
  EXPECT_EQ(owner.nSerial() + 1000, second->nAssociation());
  EXPECT_EQ(nStorageCount - 1, instance->nStorageCount());  // the slot's count went with the first instance
  // Puts back the state SetUp left, so that TearDown works on the first instance. It also takes
  // the slot's hold off the second one before its own reference is released.
  CObjectSlot(slot).bAssignUnchecked(instance, &item->MemberTable(), nullptr);
  CInstance::Release(second, 0, nullptr, nullptr);
}

TEST(CallOwner, SerialsAreDistinctAndTheFullNameStopsAtTheFirstDot) {
  CCallOwner a(nullptr, kCallOwnerMain, u"Sales", u"Invoice.Print.Now");
  CCallOwner b(nullptr, kCallOwnerCall, u"Sales", u"Report");
  // A serial is never 0 here because 0 on an instance means that no owner holds it.
  EXPECT_NE(0u, a.nSerial());
  EXPECT_NE(a.nSerial(), b.nSerial());
  EXPECT_EQ(a.nSerial(), a.nAssociationId());
  // The project, a colon, then the name up to its first dot: Invoice.Print.Now gives Invoice.
  EXPECT_EQ(u"Sales:Invoice", a.FullName());
  EXPECT_EQ(u"Sales:Report", b.FullName());
  // Both owners were made with a null first argument, so there is no instance to identify.
  EXPECT_EQ(0u, b.nOwnerIdentity());
  EXPECT_FALSE(b.bHasOwnerInstance());
}

TEST(FrameLookup, ALocalWhoseStorageIsNoLongerDefinedIsNotFound) {
  const CValueType int32Type(8, 0);
  CFrameAllocator allocator;
  CProcFrame frame;
  ASSERT_TRUE(frame.bAllocate(1, 16, nullptr, 0, 0, allocator, nullptr));
  int32_t nCaller = 5;
  CVariable* pCaller = pAllocVariable(int32Type, &nCaller, nullptr, 0);
  CStackEntry reference;
  SetVariableSlot(&reference, pCaller, kSlotVariableRef);
  ASSERT_TRUE(frame.bBindParameter(SParameterDescriptor{u"a", u"a", 1, 8, 4, int32Type, kParamByReference, 0, nullptr},
                                   0, &reference, nullptr, 0, nullptr));
  reference.Clear(nullptr);
  CVariable* pFound = frame.pFindLocal(u"a");
  EXPECT_EQ(pCaller, pFound);
  // A lookup hands out a counted reference, which the caller has to give back.
  if (pFound) pFound->Release();
  // Ends the variable's storage while the variable itself still exists and is still bound in the
  // frame. The next lookup of the same name must therefore judge by the storage, not by the
  // pointer.
  pCaller->FreeVariableStorage();
  EXPECT_EQ(nullptr, frame.pFindLocal(u"a"));
  frame.Release(allocator);
  pCaller->Release();
}

}  // namespace
