// Members of a composed member of object type reached as members of the
// outer class.
#include <gtest/gtest.h>

#include <memory>

#include "common/errors/CXError.h"
#include "common/text/NameKey.h"
#include "tests/vm/types/instances/AttributeFixtures.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/classes/MemberAccessor.h"
#include "vm/types/instances/ObjectSlot.h"
#include "vm/types/memberaccess/MemberLookup.h"
#include "vm/types/variablemodel/Variable.h"

using namespace testclasses;

namespace {

struct SKey {
  explicit SKey(const char16_t* name) {
    key.source = name;
    UpdateNameKey(key);
  }
  CNameKey key;
};

// The car declares its own Power beside the one of its composed engine, so a lookup of that name
// shows which of them wins. The Motor slot starts out empty; a test that binds through it has to
// fill it first.
class MemberPromotion : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Power", 0);
    Finish(engine);
    car = NewClass(u"Car");
    motor = AddVariable(car, u"Motor", 0);
    motor->type.SetCode(37);
    motor->type.SetDescription(engine);
    motor->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
    AddVariable(car, u"Power", CObjectSlot::kSize);  // the own member wins
    // The own Power takes 4 bytes behind the Motor slot, which puts Doors at kSize + 4.
    AddVariable(car, u"Doors", CObjectSlot::kSize + 4);
    Finish(car);
    outer = CInstance::pNew(car);
    inner = CInstance::pNew(engine);
  }
  void TearDown() override {
    // Emptying the slot gives back its count on inner before inner's own is released. This runs on
    // a slot that is already empty too, as in the tests that never fill it.
    Slot().bAssignUnchecked(nullptr, nullptr, nullptr);
    CInstance::Release(outer, 0, nullptr, nullptr);
    CInstance::Release(inner, 0, nullptr, nullptr);
    Free({car, engine});
  }
  CObjectSlot Slot() { return CObjectSlot(outer->pDataBase() + car->nDataDisplacement()); }
  CObjectRef Ref() { return CObjectRef{kRefInstance, outer, car, &car->MemberTable()}; }

  CClassDescription* engine = nullptr;
  CClassDescription* car = nullptr;
  CVariableEntry* motor = nullptr;
  CInstance* outer = nullptr;
  CInstance* inner = nullptr;
};

TEST_F(MemberPromotion, OwnMemberWinsOverThePromotedOne) {
  SKey power(u"POWER");
  CMemberAccessor* own = car->pFindVariableAccessor(power.key);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->nKind(), kAccessInstanceVariable);
  EXPECT_EQ(own->pEntry()->pOwner, car);
}

TEST_F(MemberPromotion, VariableIsBoundInTheComposedInstance) {
  // Only the composed class has "Power" once the car's own one is removed.
  delete car->m_variables[1];
  // Index 1 is Power, declared after Motor. The deleted entry must leave the list before a lookup
  // walks it, and both steps must come before the first lookup of the name, whose result is
  // cached.
  car->m_variables.erase(car->m_variables.begin() + 1);
  Slot().bAssignUnchecked(inner, &engine->MemberTable(), nullptr);
  SKey power(u"power");
  CMemberAccessor* promoted = car->pFindVariableAccessor(power.key);
  ASSERT_NE(promoted, nullptr);
  EXPECT_EQ(promoted->nKind(), kAccessPromoted);
  // The accessor's entry is Motor, the car's member that leads to the engine, and not the engine's
  // Power. The step into the engine is taken when a variable is bound.
  EXPECT_EQ(promoted->pEntry(), motor);
  EXPECT_EQ(car->pFindVariableAccessor(power.key), promoted);  // cached
  CXError error;
  CVariable* variable = pGetMemberVariable(Ref(), power.key, &error, false);
  ASSERT_NE(variable, nullptr);
  // Power has offset 0 in the engine, so the variable's storage is the start of inner's data and
  // lies outside the car.
  EXPECT_EQ(variable->m_pStorage, inner->pDataBase() + engine->nDataDisplacement());
  variable->Release();

  // An empty slot: the composed instance is reported, nothing is bound.
  Slot().bAssignUnchecked(nullptr, nullptr, nullptr);
  CXError empty;
  // The accessor depends on the class alone and is still found with the slot empty; the binding is
  // what fails.
  EXPECT_EQ(pGetMemberVariable(Ref(), power.key, &empty, false), nullptr);
  EXPECT_EQ(empty.nCode, 2401);
}

TEST_F(MemberPromotion, DirectMemberOfALaterBaseWinsOverAPromotionInAnEarlierOne) {
  // Wrapper only promotes the engine's Power; Plate declares its own.
  CClassDescription* wrapper = NewClass(u"Wrapper");
  CVariableEntry* composed = AddVariable(wrapper, u"Motor", 0);
  composed->type.SetCode(37);
  composed->type.SetDescription(engine);
  composed->pAttributes = testattributes::MakeList({{kAttrComposition, u""}});
  CClassDescription* plate = NewClass(u"Plate");
  AddVariable(plate, u"Power", 0);
  CClassDescription* vehicle = NewClass(u"Vehicle", {wrapper, plate});
  Finish(vehicle);

  SKey power(u"power");
  // Wrapper comes first among the bases, but direct members of all bases go before promoted ones,
  // so the Power of Plate is found. The last check on Wrapper alone shows that the promotion was
  // there to be passed over.
  CMemberAccessor* found = vehicle->pFindVariableAccessor(power.key);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->nKind(), kAccessInstanceVariable);
  EXPECT_EQ(found->pEntry()->pOwner, plate);
  // Power has offset 0 within Plate, so the whole offset is the size of the Wrapper part that lies
  // in front of it.
  EXPECT_EQ(found->nOffset(), wrapper->m_nInstanceSize) << "the second base link's offset is added";
  EXPECT_EQ(wrapper->pFindVariableAccessor(power.key)->nKind(), kAccessPromoted);

  // A miss is not remembered: a member added later is found.
  SKey seats(u"Seats");
  EXPECT_EQ(vehicle->pFindVariableAccessor(seats.key), nullptr);
  AddVariable(vehicle, u"Seats", 0);
  EXPECT_NE(vehicle->pFindVariableAccessor(seats.key), nullptr);
  Free({vehicle, plate, wrapper});
}

}  // namespace
