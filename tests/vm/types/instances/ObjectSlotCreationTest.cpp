// Objects created into slots, with their constructor, and the composition
// and association that slots register with their holder.
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/AttributeList.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ObjectSlot.h"

using namespace testclasses;

namespace {

// Takes the place of the real constructor and destructor calls. It counts them, remembers the last
// instance constructed and answers with succeed, so a test can make a construction fail.
// SetInstanceProcedures installs it, and bNew reaches it from there.
class CConstructorRunner : public IInstanceProcedures {
 public:
  bool bConstruct(CInstance* instance, CExecContext*, CXError*) noexcept override {
    ++constructed;
    seen = instance;
    return succeed;
  }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return false; }
  int32_t nDestruct(CInstance*, CExecContext*) noexcept override {
    ++destructed;
    return 1;
  }
  int constructed = 0, destructed = 0;
  CInstance* seen = nullptr;
  bool succeed = true;
};

// Answers a slot that asks on whose behalf it holds an object. The defaults, identifier 0 and a
// null owner, mean that there is nothing to register.
class CHolder : public IInstanceHolder {
 public:
  uint32_t nAssociationId() noexcept override { return association; }
  CInstance* pOwnerInstance() noexcept override { return owner; }
  uint32_t association = 0;
  CInstance* owner = nullptr;
};

// One slot over zeroed bytes, with a runner installed for the length of each test. Instances must
// be gone before TearDown, which frees their classes.
class ObjectSlotCreation : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Power", 0);
    Finish(engine);
    car = NewClass(u"Car");
    Finish(car);
    SetInstanceProcedures(&runner);
  }
  void TearDown() override {
    // The runner is a member of the fixture, so it must be uninstalled before it dies; the slot
    // option is likewise put back so that it cannot reach later tests.
    SetInstanceProcedures(nullptr);
    SetNewObjectSlotsFixed(false);
    Free({engine, car});
  }
  uint8_t bytes[CObjectSlot::kSize] = {};
  // The slot is a view over the bytes, which keep its state; zeroed bytes are an empty slot
  // without flags.
  CObjectSlot slot{bytes};
  CClassDescription* engine = nullptr;
  CClassDescription* car = nullptr;
  CConstructorRunner runner;
};

TEST_F(ObjectSlotCreation, NewRunsTheConstructorAndTheSlotHoldsTheOnlyCounts) {
  CXError error;
  ASSERT_TRUE(slot.bNew(engine, true, u"oEngine", nullptr, nullptr, nullptr, &error));
  CInstance* made = slot.pInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(runner.constructed, 1);
  EXPECT_EQ(runner.seen, made);
  EXPECT_EQ(slot.pNode(), &engine->MemberTable());
  // The creation keeps no count for itself: the slot owns the single object count and the single
  // storage count, so emptying it is enough to destroy the object.
  EXPECT_EQ(made->nObjectCount(), 1);
  EXPECT_EQ(made->nStorageCount(), 1);
  EXPECT_EQ(slot.nFlags(), 0u);

  // A second creation replaces (and destroys) the first object.
  ASSERT_TRUE(slot.bNew(engine, false, u"oEngine", nullptr, nullptr, nullptr, &error));
  // The second bNew passes false and so runs no constructor, which leaves constructed at 1.
  // Letting go of the first object runs its destructor, and the one live instance is the new
  // object.
  EXPECT_EQ(runner.constructed, 1);
  EXPECT_EQ(runner.destructed, 1);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 1);
  slot.bAssignUnchecked(nullptr, nullptr, nullptr);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
}

// When the constructor answers false, bNew fails too, and the object already made for it is
// destroyed: the slot is empty and the live counter is back at 0. The error object may be null.
TEST_F(ObjectSlotCreation, FailedConstructorLeavesNothing) {
  runner.succeed = false;
  EXPECT_FALSE(slot.bNew(engine, true, u"oEngine", nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(slot.pInstance(), nullptr);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
}

TEST_F(ObjectSlotCreation, AttributesAndTheOptionGiveTheSlotFlags) {
  struct SCase {
    const char* what;
    std::vector<std::pair<uint32_t, std::u16string>> attributes;
    bool bOption;
    uint32_t flags;
  } cases[] = {
      {"fixed attribute", {{kAttrFixed, u""}}, false, kSlotFixed},
      {"fixed option", {}, true, kSlotFixed},
      {"association", {{kAttrAssociation, u""}}, false, kSlotAssociation},
      {"weak is not for created objects", {{kAttrWeak, u""}}, false, 0},
  };
  CHolder holder;
  // Needed by the association row, where bNew registers this identifier with the object; a holder
  // answering 0 would fail that row with 2433.
  holder.association = 9;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<CAttributeList> list(testattributes::MakeList(c.attributes));
    SetNewObjectSlotsFixed(c.bOption);
    // Flags left by the previous row are wiped, so those read after bNew come from this row alone.
    slot.SetFlags(0);
    ASSERT_TRUE(slot.bNew(engine, false, u"o", list.get(), &holder, nullptr, nullptr));
    EXPECT_EQ(slot.nFlags(), c.flags);
    // The checked bAssign is used on purpose: a fixed slot must still accept null.
    ASSERT_TRUE(slot.bAssign(nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(slot.pInstance(), nullptr);
  }
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
}

// A composed object keeps its owner's memory while it holds it; releasing
// the slot removes the owner again.
TEST_F(ObjectSlotCreation, CompositionRegistersTheOwnerUntilTheSlotLetsGo) {
  CInstance* owner = CInstance::pNew(car);
  CHolder holder;
  holder.owner = owner;
  std::unique_ptr<CAttributeList> list(testattributes::MakeList({{kAttrComposition, u""}}));
  CXError error;
  ASSERT_TRUE(slot.bNew(engine, false, u"oEngine", list.get(), &holder, nullptr, &error));
  CInstance* part = slot.pInstance();
  ASSERT_NE(part->pExtensions(), nullptr);
  ASSERT_EQ(part->pExtensions()->Owners().size(), 1u);
  EXPECT_EQ(part->pExtensions()->Owners()[0], owner);
  // One storage count from pNew and one taken for the part's list of owners. That second count
  // keeps the owner's memory valid for as long as the list points to it.
  EXPECT_EQ(owner->nStorageCount(), 2);

  part->AddRef();  // the test keeps the part alive to look at it
  // The holder is passed again here, naming the owner to take off the part's list; the owner's
  // storage count then falls from 2 to 1.
  slot.bAssignUnchecked(nullptr, nullptr, nullptr, &holder);
  EXPECT_TRUE(part->pExtensions()->Owners().empty());
  EXPECT_EQ(owner->nStorageCount(), 1);
  CInstance::Release(part, 0, nullptr, nullptr);
  CInstance::Release(owner, 0, nullptr, nullptr);
  EXPECT_EQ(car->m_nLiveInstances.load(), 0);
}

// With a composition or association attribute the holder must supply an owner or an identifier.
// When it has neither, bNew fails with 2433 and destroys the new object, so the slot stays empty.
TEST_F(ObjectSlotCreation, HolderThatGivesNothingFailsTheRegistration) {
  CHolder holder;  // neither owner nor identifier
  for (uint32_t kind : {uint32_t(kAttrComposition), uint32_t(kAttrAssociation)}) {
    SCOPED_TRACE(kind);
    std::unique_ptr<CAttributeList> list(testattributes::MakeList({{kind, u""}}));
    CXError error;
    EXPECT_FALSE(slot.bNew(engine, false, u"o", list.get(), &holder, nullptr, &error));
    EXPECT_EQ(error.nCode, 2433);
    EXPECT_EQ(slot.pInstance(), nullptr);
  }
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
}

// An object carries one association identifier at a time. The first slot gives it 5, so a second
// slot whose holder answers 6 is refused with 2432 until the first has let go.
TEST_F(ObjectSlotCreation, AssociationTakesOneIdentifierOnly) {
  CInstance* shared = CInstance::pNew(engine);
  CHolder first, second;
  first.association = 5;
  second.association = 6;
  uint8_t otherBytes[CObjectSlot::kSize] = {};
  CObjectSlot other(otherBytes);
  slot.SetFlags(kSlotAssociation);
  other.SetFlags(kSlotAssociation);
  CXError error;
  ASSERT_TRUE(slot.bAssign(nullptr, nullptr, shared, nullptr, &error, &first));
  EXPECT_EQ(shared->nAssociation(), 5u);
  EXPECT_FALSE(other.bAssign(nullptr, nullptr, shared, nullptr, &error, &second));
  EXPECT_EQ(error.nCode, 2432);
  // Once the first slot lets go, the identifier is free again.
  slot.bAssignUnchecked(nullptr, nullptr, nullptr);
  // The emptying call named no holder, yet the identifier went back to 0.
  EXPECT_EQ(shared->nAssociation(), 0u);
  CXError again;
  EXPECT_TRUE(other.bAssign(nullptr, nullptr, shared, nullptr, &again, &second));
  EXPECT_EQ(shared->nAssociation(), 6u);
  other.bAssignUnchecked(nullptr, nullptr, nullptr);
  // The count from pNew is still the test's own; both slots have given theirs back, so this one
  // destroys the object.
  CInstance::Release(shared, 0, nullptr, nullptr);
  EXPECT_EQ(engine->m_nLiveInstances.load(), 0);
}

}  // namespace

// Destroying a part tells its extensions: it leaves its association as its
// destruction begins and gives its owners back once destroyed, though the
// slot that composed it still holds its memory.
TEST(InstanceDestructionNotices, AssociationLeftAndOwnersGivenBack) {
  CClassDescription* part = NewClass(u"Part");
  Finish(part);
  CClassDescription* whole = NewClass(u"Whole");
  Finish(whole);
  CInstance* owner = CInstance::pNew(whole);
  CInstance* pInstance = CInstance::pNew(part);
  CHolder holder;
  holder.owner = owner;
  holder.association = 9;
  CXError error;
  // Both registrations are made on the instance directly, without a slot. The one holder serves
  // both: its owner for the composition and its identifier 9 for the association.
  ASSERT_TRUE(pInstance->AddComposition(&holder, &error));
  ASSERT_TRUE(pInstance->SetAssociation(&holder, &error));
  EXPECT_EQ(owner->nStorageCount(), 2);
  // Must precede the Release, since the flags, association and owner list are read from the part
  // after its destruction.
  pInstance->AddStorageRef();  // keeps the memory to look at
  CInstance::Release(pInstance, 0, nullptr, nullptr);
  ASSERT_TRUE(pInstance->nFlags() & kInstanceDestroyed);
  EXPECT_EQ(pInstance->nAssociation(), 0u);
  EXPECT_TRUE(pInstance->pExtensions()->Owners().empty());
  EXPECT_EQ(owner->nStorageCount(), 1) << "the owner was given back at destruction";
  // Gives back the last storage count and with it the part's memory. The classes are freed at the
  // very end, after their instances.
  pInstance->ReleaseStorage();
  CInstance::Release(owner, 0, nullptr, nullptr);
  Free({part, whole});
}
