// The release of an object's class-instance members, one class part at a
// time: the object slots the part's class declares are emptied and their
// instances released, the other members stay.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/errors/CXError.h"
#include "tests/vm/types/instances/InstanceInts.h"
#include "tests/vm/types/instances/TestClasses.h"
#include "vm/types/classes/Instance.h"
#include "vm/types/instances/InstanceExtensions.h"
#include "vm/types/instances/InstanceMembers.h"
#include "vm/types/instances/InstanceProcedures.h"
#include "vm/types/instances/ObjectSlot.h"

using namespace testclasses;

namespace {

// Records the number (first integer) of every instance destroyed; the
// destructor of the instance numbered nFailing fails.
class CRecordingRunner final : public IInstanceProcedures {
 public:
  bool bConstruct(CInstance*, CExecContext*, CXError*) noexcept override { return true; }
  int32_t nDestruct(CInstance* instance, CExecContext*) noexcept override {
    const int32_t number = IntAt(instance, 0);
    destroyed.push_back(number);
    return number == nFailing ? 0 : 1;
  }
  bool bReset(CInstance*, uint32_t, CExecContext*, CXError*) noexcept override { return true; }
  std::vector<int32_t> destroyed;
  int32_t nFailing = -1;
};

// A car (base Vehicle: Spare, an object, then the integer Plate) with the
// objects Front and Back and the integer Wheels.
class InstanceMemberRelease : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = NewClass(u"Engine");
    AddVariable(engine, u"Number", 0);
    AddVariable(engine, u"Serial", 4);
    Finish(engine);
    vehicle = NewClass(u"Vehicle");
    ObjectMember(vehicle, u"Spare", 0);
    AddVariable(vehicle, u"Plate", CObjectSlot::kSize);
    car = NewClass(u"Car", {vehicle});
    ObjectMember(car, u"Front", 0);
    ObjectMember(car, u"Back", CObjectSlot::kSize);
    AddVariable(car, u"Wheels", 2 * CObjectSlot::kSize);
    Finish(car);
    SetInstanceProcedures(&runner);
    outer = CInstance::pNew(car);
    SetInt(kWheels, 4);
    SetInt(kPlate, 77);
  }
  void TearDown() override {
    CInstance::Release(outer, 0, nullptr, nullptr);
    SetInstanceProcedures(nullptr);
    Free({car, vehicle, engine});
  }
  void ObjectMember(CClassDescription* d, const char16_t* name, uint32_t offset) {
    CVariableEntry* entry = AddVariable(d, name, offset);
    entry->type.SetCode(kVtClassInstance);
    entry->type.SetDescription(engine);
  }
  // Offsets in the car's data: the base part (Spare, Plate) comes first.
  static constexpr uint32_t kSpare = 0, kPlate = 12, kFront = 16, kBack = 28, kWheels = 40;
  uint8_t* Data(uint32_t offset) { return InstanceData(outer) + offset; }
  void SetInt(uint32_t offset, int32_t n) { std::memcpy(Data(offset), &n, 4); }
  int32_t Int(uint32_t offset) { return IntAt(outer, offset); }
  CInstance* SlotInstance(uint32_t offset) { return CObjectSlot(Data(offset)).pInstance(); }
  // Puts a new engine numbered n into the slot, which holds its only count.
  void Fill(uint32_t offset, int32_t n) {
    CInstance* inner = NewWithInts(engine, n, 0);
    ASSERT_TRUE(CObjectSlot(Data(offset)).bAssignUnchecked(inner, nullptr, nullptr));
    CInstance::Release(inner, 0, nullptr, nullptr);
  }

  CRecordingRunner runner;
  CClassDescription* engine = nullptr;
  CClassDescription* vehicle = nullptr;
  CClassDescription* car = nullptr;
  CInstance* outer = nullptr;
};

// Each class part releases the object members its own class declares, in
// member order: the car's part (given, or by default) Front and Back, the
// base part Spare; the integers stay.
TEST_F(InstanceMemberRelease, EachPartEmptiesTheObjectMembersOfItsOwnClass) {
  ASSERT_EQ(car->nDataDisplacement(), kLoadedByNameDisplacement);
  CMemberTable* carPart = &car->MemberTable();
  ASSERT_EQ(carPart->nChildCount(), 1u);
  CMemberTable* vehiclePart = carPart->pChild(0);
  const struct {
    const CMemberTable* pPart;
    std::vector<int32_t> destroyed;
    std::vector<uint32_t> emptied, kept;
  } cases[] = {
      {nullptr, {2, 3}, {kFront, kBack}, {kSpare}},
      {carPart, {2, 3}, {kFront, kBack}, {kSpare}},
      {vehiclePart, {1}, {kSpare}, {kFront, kBack}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pPart == vehiclePart ? "the base part" : "the class's own part");
    Fill(kSpare, 1);
    Fill(kFront, 2);
    Fill(kBack, 3);
    runner.destroyed.clear();
    EXPECT_TRUE(bReleaseInstanceMembers(outer, c.pPart, nullptr));
    EXPECT_EQ(runner.destroyed, c.destroyed);
    for (uint32_t offset : c.emptied) EXPECT_EQ(SlotInstance(offset), nullptr) << offset;
    for (uint32_t offset : c.kept) EXPECT_NE(SlotInstance(offset), nullptr) << offset;
    EXPECT_EQ(Int(kWheels), 4);
    EXPECT_EQ(Int(kPlate), 77);
    EXPECT_TRUE(bReleaseInstanceMembers(outer, c.pPart, nullptr)) << "empty slots release nothing";
    EXPECT_EQ(runner.destroyed, c.destroyed);
  }
}

TEST_F(InstanceMemberRelease, AnInstanceStillHeldElsewhereOnlyLosesTheSlotsCount) {
  CInstance* shared = NewWithInts(engine, 5, 0);
  ASSERT_TRUE(CObjectSlot(Data(kFront)).bAssignUnchecked(shared, nullptr, nullptr));
  EXPECT_EQ(shared->nObjectCount(), 2);
  EXPECT_TRUE(bReleaseInstanceMembers(outer, nullptr, nullptr));
  EXPECT_EQ(shared->nObjectCount(), 1);
  EXPECT_TRUE(runner.destroyed.empty());
  EXPECT_EQ(SlotInstance(kFront), nullptr);
  CInstance::Release(shared, 0, nullptr, nullptr);
}

// An emptied member keeps its slot flags (here weak and association): the
// object stays in use, and a weak member given an instance again still
// takes only the storage count.
TEST_F(InstanceMemberRelease, EmptiedMembersKeepTheirSlotFlags) {
  CInstance* shared = NewWithInts(engine, 5, 0);
  CObjectSlot front(Data(kFront));
  for (uint32_t flags : {uint32_t(kSlotWeak), uint32_t(kSlotAssociation), uint32_t(kSlotWeak | kSlotAssociation)}) {
    front.SetFlags(flags);
    ASSERT_TRUE(front.bAssignUnchecked(shared, nullptr, nullptr));
    EXPECT_TRUE(bReleaseInstanceMembers(outer, nullptr, nullptr)) << flags;
    EXPECT_EQ(front.pInstance(), nullptr) << flags;
    EXPECT_EQ(front.nFlags(), flags);
    EXPECT_EQ(shared->nObjectCount(), 1) << flags;
  }
  front.SetFlags(kSlotWeak);
  EXPECT_TRUE(bReleaseInstanceMembers(outer, nullptr, nullptr));
  ASSERT_TRUE(front.bAssignUnchecked(shared, nullptr, nullptr));
  EXPECT_EQ(shared->nObjectCount(), 1) << "still a weak member";
  EXPECT_TRUE(runner.destroyed.empty());
  ASSERT_TRUE(front.bAssignUnchecked(nullptr, nullptr, nullptr));
  CInstance::Release(shared, 0, nullptr, nullptr);
}

// A composition member is released with the object as its owner: the
// object leaves the part's owners and gets back the storage count the part
// kept of it.
TEST_F(InstanceMemberRelease, ACompositionMemberGivesItsOwnerBack) {
  CInstance* part = NewWithInts(engine, 6, 0);
  CObjectSlot front(Data(kFront));
  front.SetFlags(kSlotComposition);
  COwnerHolder holder(outer);
  CXError error;
  ASSERT_TRUE(part->AddComposition(&holder, &error));
  ASSERT_TRUE(front.bAssignUnchecked(part, nullptr, nullptr));
  EXPECT_EQ(outer->nStorageCount(), 2);
  EXPECT_TRUE(bReleaseInstanceMembers(outer, nullptr, nullptr));
  EXPECT_EQ(outer->nStorageCount(), 1);
  EXPECT_TRUE(part->pExtensions()->Owners().empty());
  EXPECT_EQ(front.nFlags(), uint32_t(kSlotComposition));
  EXPECT_TRUE(runner.destroyed.empty()) << "the part is still held here";
  CInstance::Release(part, 0, nullptr, nullptr);
}

// A destructor that fails stops the release with false: the members
// before it are released, the ones after it still hold their objects
// (the car's own release frees them).
TEST_F(InstanceMemberRelease, AFailedReleaseAnswersFalse) {
  Fill(kSpare, 1);
  Fill(kFront, 2);
  Fill(kBack, 3);
  runner.nFailing = 2;
  EXPECT_FALSE(bReleaseInstanceMembers(outer, nullptr, nullptr));
  EXPECT_EQ(runner.destroyed, (std::vector<int32_t>{2}));
  EXPECT_EQ(SlotInstance(kFront), nullptr);
  ASSERT_NE(SlotInstance(kBack), nullptr);
  EXPECT_EQ(IntAt(SlotInstance(kBack), 0), 3);
  ASSERT_NE(SlotInstance(kSpare), nullptr) << "another part's member";

  EXPECT_FALSE(bReleaseInstanceMembers(nullptr, nullptr, nullptr)) << "no instance: nothing to release";
}

}  // namespace
